-- Demonstration data of the public-procurement register: its states and the
-- document types of the buyer profile (the procurement types come with the
-- host's demonstration lists), and two stored procurements with their lots
-- and buyer-profile entries, so that the registry and the search show
-- something.

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (14000001, 1, 'Обявена'), (14000001, 2, 'В оценка'), (14000001, 3, 'Възложена'), (14000001, 4, 'Прекратена'),
  (14000002, 1, 'Решение за откриване'), (14000002, 2, 'Обявление'), (14000002, 3, 'Разяснение'),
  (14000002, 4, 'Протокол'), (14000002, 5, 'Договор');

do $$
declare
  y int := extract(year from localtimestamp)::int;
  t_open int := (select fcval_id from fclfvalues where fcval_cid = 14000000 and fcval_key = 1);
  t_comp int := (select fcval_id from fclfvalues where fcval_cid = 14000000 and fcval_key = 2);
  s_eval int := (select fcval_id from fclfvalues where fcval_cid = 14000001 and fcval_key = 2);
  s_done int := (select fcval_id from fclfvalues where fcval_cid = 14000001 and fcval_key = 3);
  bp_dec int := (select fcval_id from fclfvalues where fcval_cid = 14000002 and fcval_key = 1);
  bp_not int := (select fcval_id from fclfvalues where fcval_cid = 14000002 and fcval_key = 2);
  bp_con int := (select fcval_id from fclfvalues where fcval_cid = 14000002 and fcval_key = 5);
  n int;
  d1 int;
  d2 int;
begin
  -- Numbered as the register's index numbers them, the counter moved on.
  insert into regind_counters(rc_regind, rc_year, rc_last) values (7, y, 2)
    on conflict (rc_regind, rc_year) do update set rc_last = regind_counters.rc_last + 2
    returning rc_last into n;
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_regnum, doc_year, doc_dtzav, doc_about, doc_plugid, doc_guid)
    values ('ОП-' || (n - 1), udf_aclearstr('ОП-' || (n - 1)), 7, n - 1, y, localtimestamp - interval '40 days',
            'Ремонт на улична мрежа в район Център', 14, md5('ombrels-demo-1'))
    returning doc_id into d1;
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_regnum, doc_year, doc_dtzav, doc_about, doc_plugid, doc_guid)
    values ('ОП-' || n, udf_aclearstr('ОП-' || n), 7, n, y, localtimestamp - interval '12 days',
            'Доставка на храни за детските градини', 14, md5('ombrels-demo-2'))
    returning doc_id into d2;
  insert into doccor(dc_docid, dc_corid) values (d1, 1), (d2, 1), (d1, 2);

  insert into ombrels(om_id, om_type, om_state, om_procname, om_lawreason, om_comment, om_dtofferend, om_procres,
                      om_winner, om_winnerid, om_url, om_savnum, om_zapnum, om_contract, om_docprice, om_docterm)
  values
    (d1, t_open, s_done, 'Ремонт на улична мрежа в район Център', 'чл. 18, ал. 1, т. 1 ЗОП', 'две обособени позиции',
     localtimestamp - interval '20 days', 'Сключен договор по позиция 1', 'Петър Георгиев Димитров', 2,
     'https://app.eop.bg/today/12345', '1203/' || y, 'РД-09-44', 'ДГ-17/' || y, 25.00, localtimestamp - interval '22 days'),
    (d2, t_comp, s_eval, 'Доставка на храни за детските градини', 'чл. 178 ЗОП', null,
     localtimestamp + interval '10 days', null, null, null, null, '1250/' || y, 'РД-09-61', null, null, null);

  insert into omlots(oml_id, oml_num, oml_desc, oml_winner, oml_winnername, oml_result) values
    (d1, 1, 'Бул. Витоша, от пл. Македония до бул. Патриарх Евтимий', 2, 'Петър Георгиев Димитров', 'Договор ДГ-17'),
    (d1, 2, 'Ул. Граф Игнатиев', null, null, 'Прекратена поради липса на оферти'),
    (d2, 1, 'Плодове и зеленчуци', null, null, null),
    (d2, 2, 'Млечни продукти', null, null, null);

  insert into buyerprofile(bp_omid, bp_datepost, bp_number, bp_typeid, bp_comment, bp_price) values
    (d1, current_date - 40, 'РД-09-44', bp_dec, 'решение за откриване', null),
    (d1, current_date - 39, 'Обявление 1', bp_not, 'публикувано в регистъра на АОП', null),
    (d1, current_date - 15, 'ДГ-17/' || y, bp_con, 'позиция 1', 480000.00),
    (d2, current_date - 12, 'РД-09-61', bp_dec, null, null);

  insert into registersdocs(rd_docid, rd_regid, rd_flag) values (d1, 10, 1), (d2, 10, 2);
end $$;
