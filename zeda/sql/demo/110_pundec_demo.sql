-- Demonstration data of penal decrees ("НП", document kind 3): the decree
-- types' registration parameters and per-type settings (receivable kind,
-- appeal term, state algorithm), a short state algorithm 1 that raises a
-- receivable and opens a court case, a stored act and two decrees issued on
-- it, with their states, a receivable and a payment.
-- What the settings dialog of the decree form keeps is written here in the
-- form it writes it; a database that holds them already keeps its own.

-- Little-endian 32-bit integer, as the per-type settings keep their numbers.
create function pg_temp.le32(v integer) returns bytea language sql immutable as $$
  select decode(substr(h, 7, 2) || substr(h, 5, 2) || substr(h, 3, 2) || substr(h, 1, 2), 'hex')
  from (select lpad(to_hex(v), 8, '0') as h) x
$$;

-- The receivable kind of decrees (the host's demonstration set may hold it).
insert into tk_kinds (tkk_name, tkk_active)
select 'Глоби по наказателни постановления', true
where not exists (select 1 from tk_kinds where upper(btrim(tkk_name)) = upper('Глоби по наказателни постановления'));

-- Registration parameters of every decree type: one line "type id;parameters",
-- the type's own parameters from its classifier value.
insert into dblobs (dblob_id, dblob_num, dblob_bin)
select 3, 0, convert_to(string_agg(fcval_id::text || ';' || coalesce(nullif(fcval_dii, ''), 'regind=2;service=0;linked=1'),
                                   e'\r\n' order by fcval_id), 'UTF8')
from fclfvalues
where fcval_cid = 3000000 and fcval_uid = 0
having count(*) > 0 and not exists (select 1 from dblobs where dblob_id = 3 and dblob_num = 0);

-- Per-type settings, by the type's place in the id-ordered list: version 3,
-- the count, then per type the template (0 none), the receivable kind, its
-- name (windows-1251, length first), the flag, the appeal term in days and
-- the state algorithm.
insert into hsettings (hsid, hs_num, hs_bin)
select 3, 1, pg_temp.le32(3) || pg_temp.le32(count(*)::int)
             || string_agg(pg_temp.le32(0) || pg_temp.le32(k.tkk_id) || pg_temp.le32(octet_length(convert_to(k.tkk_name, 'WIN1251')))
                           || convert_to(k.tkk_name, 'WIN1251') || '\x01'::bytea || pg_temp.le32(14) || pg_temp.le32(1),
                           ''::bytea order by t.fcval_id)
from fclfvalues t
cross join (select tkk_id, tkk_name from tk_kinds
            where upper(btrim(tkk_name)) = upper('Глоби по наказателни постановления') order by tkk_id limit 1) k
where t.fcval_cid = 3000000 and t.fcval_uid = 0
having count(*) > 0
on conflict (hsid, hs_num) do nothing;

-- State algorithm 1 of decrees: issued -> served or returned -> in force
-- (the receivable is raised) or appealed (a court case) -> paid, or closed.
do $$
declare
  alg constant integer := 1;
  s_issued integer; s_served integer; s_notserved integer; s_force integer; s_appealed integer;
  s_paid integer; s_court integer; s_closed integer;
  g integer;
begin
  if exists (select 1 from pndstgroups where pndstgr_algid = alg and pndstgr_use = 1) then
    return;
  end if;
  insert into fclfvalues (fcval_cid, fcval_key, fcval_text)
  select 3000002, alg, 'Основен алгоритъм'
  where not exists (select 1 from fclfvalues where fcval_cid = 3000002 and fcval_key = alg);

  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Издадено', 2, 0, 0, 1) returning pndst_id into s_issued;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Връчено', 3, 0, 0, 1) returning pndst_id into s_served;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Невръчено - върнато', 1, 0, 0, 1) returning pndst_id into s_notserved;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Влязло в сила - генерирано вземане', 4, 0, 0, 1) returning pndst_id into s_force;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Обжалвано - съдебно дело', 5, 0, 0, 1) returning pndst_id into s_appealed;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Платено', 6, 0, 0, 1) returning pndst_id into s_paid;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Потвърдено от съда', 7, 0, 0, 1) returning pndst_id into s_court;
  insert into pndstates (pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values ('Отменено от съда', 8, 0, 0, 1) returning pndst_id into s_closed;

  -- groups: header slot n*100 holds the group's own row
  for g in 1..4 loop
    with grp as (
      insert into pndstates (pndst_txt, pndst_grpfl, pndst_use)
      values ((array['Издаване', 'Връчване', 'Влизане в сила', 'Приключване'])[g], 1, 1) returning pndst_id)
    insert into pndstgroups (pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_algid, pndstgr_use)
    select pndst_id, g, g * 100, alg, 1 from grp;
  end loop;

  -- state slots: the state, its group, slot, next group (999999 end) and action
  -- (2 court case, 8 receivable)
  insert into pndstgroups (pndstgr_stid, pndstgr_groupnum, pndstgr_stnum, pndstgr_nextstgrp, pndstgr_algid, pndstgr_use, pndstgr_actionid)
  values
    (s_issued,    1, 101, 2,      alg, 1, 0),
    (s_served,    2, 201, 3,      alg, 1, 0),
    (s_notserved, 2, 202, 999999, alg, 1, 0),
    (s_force,     3, 301, 4,      alg, 1, 8),
    (s_appealed,  3, 302, 4,      alg, 1, 2),
    (s_paid,      4, 401, 999999, alg, 1, 0),
    (s_court,     4, 402, 999999, alg, 1, 8),
    (s_closed,    4, 403, 999999, alg, 1, 0);
end $$;

-- The next number of a register index in a year.
create function pg_temp.next_number(regind integer, y integer) returns integer language sql as $$
  insert into regind_counters (rc_regind, rc_year, rc_last) values (regind, y, 1)
    on conflict (rc_regind, rc_year) do update set rc_last = regind_counters.rc_last + 1
    returning rc_last
$$;

-- A stored act and two decrees issued on it: one in force with its receivable
-- paid, one appealed with its court case. Each is numbered in the year it was
-- registered.
do $$
declare
  t_act constant timestamp := localtimestamp - interval '40 days';
  t_pd1 constant timestamp := localtimestamp - interval '30 days';
  t_pd2 constant timestamp := localtimestamp - interval '20 days';
  act_type integer := (select fcval_id from fclfvalues where fcval_cid = 21000000 and fcval_key = 1);
  pd_type integer := (select fcval_id from fclfvalues where fcval_cid = 3000000 and fcval_key = 1);
  org integer := (select fcval_id from fclfvalues where fcval_cid = 3000001 and fcval_key = 1);
  ord integer := (select fcval_id from fclfvalues where fcval_cid = 108 and fcval_key = 1);
  take integer := (select min(tkk_id) from tk_kinds where upper(btrim(tkk_name)) = upper('Глоби по наказателни постановления'));
  st_issued integer; st_served integer; st_force integer; st_appealed integer; st_paid integer;
  y_act constant integer := extract(year from t_act)::int;
  y_pd1 constant integer := extract(year from t_pd1)::int;
  y_pd2 constant integer := extract(year from t_pd2)::int;
  n_act integer; n_pd1 integer; n_pd2 integer; rec integer;
begin
  if exists (select 1 from documents where doc_id in (9601, 9602, 9603)) then
    return;
  end if;
  select s.pndstgr_stid into st_issued from pndstgroups s where pndstgr_algid = 1 and pndstgr_use = 1 and pndstgr_stnum = 101;
  select s.pndstgr_stid into st_served from pndstgroups s where pndstgr_algid = 1 and pndstgr_use = 1 and pndstgr_stnum = 201;
  select s.pndstgr_stid into st_force from pndstgroups s where pndstgr_algid = 1 and pndstgr_use = 1 and pndstgr_stnum = 301;
  select s.pndstgr_stid into st_appealed from pndstgroups s where pndstgr_algid = 1 and pndstgr_use = 1 and pndstgr_stnum = 302;
  select s.pndstgr_stid into st_paid from pndstgroups s where pndstgr_algid = 1 and pndstgr_use = 1 and pndstgr_stnum = 401;

  n_act := pg_temp.next_number(1, y_act);
  n_pd1 := pg_temp.next_number(2, y_pd1);
  n_pd2 := pg_temp.next_number(2, y_pd2);

  insert into addresses (adr_id, adr_mun, adr_city, adr_rajon, adr_zone, adr_street, adr_number, adr_postcode)
  values (9601, 217, 1, 1, 1, 3, '14', '1000');
  perform setval('gen_addresses_id', greatest((select max(adr_id) from addresses), 9700));

  -- the act
  insert into documents (doc_id, doc_idtxt, doc_numsrc, doc_regind, doc_regnum, doc_year, doc_dtzav, doc_dtcor, doc_plugid, doc_req, doc_about)
  values (9601, 'АУАН-' || n_act, udf_aclearstr('АУАН-' || n_act), 1, n_act, y_act, t_act,
          date_trunc('day', localtimestamp - interval '41 days') + interval '11 hours', 21, 4,
          'Търговия на тротоара без разрешение');
  insert into doccor (dc_docid, dc_corid, dc_order, dc_name) values (9601, 3, 0, 'ЕТ "Слънце - Иван Иванов"');
  insert into actdoc (actd_id, actd_type, actd_datetime, actd_creator, actd_creatorid, actd_creatorpos, actd_addressid,
                      actd_percorid, actd_corname, actd_naredba, actd_rajonid, actd_objkind, actd_firstwitnname,
                      actd_firstwitnegn, actd_commitdate, actd_violationdescr)
  values (9601, act_type, date_trunc('day', localtimestamp - interval '41 days') + interval '11 hours',
          'Петър Иванов Колев', 4, 2, 9601, 3, 'ЕТ "Слънце - Иван Иванов"', ord, 1, 1,
          'Георги Стефанов Илиев', '9002031234', date_trunc('day', localtimestamp - interval '41 days') + interval '10 hours',
          'Изложени стоки на тротоара пред обекта без разрешение за ползване');

  -- the two decrees, linked to the act
  insert into documents (doc_id, doc_idtxt, doc_numsrc, doc_regind, doc_regnum, doc_year, doc_dtzav, doc_dtcor, doc_plugid,
                         doc_req, doc_about, doc_parent, doc_price)
  values
    (9602, 'НП-' || n_pd1, udf_aclearstr('НП-' || n_pd1), 2, n_pd1, y_pd1, t_pd1,
     date_trunc('day', t_pd1), 3, 1, 'Глоба за търговия на тротоара', 9601, 300),
    (9603, 'НП-' || n_pd2, udf_aclearstr('НП-' || n_pd2), 2, n_pd2, y_pd2, t_pd2,
     date_trunc('day', t_pd2), 3, 1, 'Повторна глоба за търговия на тротоара', 9601, 500);
  perform setval('gen_documents_id', greatest((select max(doc_id) from documents), 9700));
  insert into doccor (dc_docid, dc_corid, dc_order, dc_name) values
    (9602, 3, 0, 'ЕТ "Слънце - Иван Иванов"'), (9603, 3, 0, 'ЕТ "Слънце - Иван Иванов"');

  insert into punitivedecree (pdec_id, pdec_autorid, pdec_datemake, pdec_type, pdec_order, pdec_actnumber, pdec_actdate,
                              pdec_actwriter, pdec_awpost, pdec_awwork, pdec_actperid, pdec_firstwitnname, pdec_firstwitnegn,
                              pdec_violdescr, pdec_violation, pdec_reason, pdec_personid, pdec_invitedate, pdec_paysum, pdec_payinfo, pdec_paydate,
                              pdec_tkgendate, pdec_dtreceived, pdec_court, pdec_cdelo, pdec_cdate, pdec_cprice, pdec_ccomm)
  select d.id, 1, d.made, pd_type, 'Заповед № РД-09-12/' || y_pd1, 'АУАН-' || n_act,
         date_trunc('day', localtimestamp - interval '41 days') + interval '11 hours',
         'Петър Иванов Колев', 'Старши инспектор', org, 3, 'Георги Стефанов Илиев', '9002031234',
         'Изложени стоки на тротоара пред обекта без разрешение за ползване', 'чл. 12, ал. 1, т. 3',
         'Нарушение на Наредбата за обществения ред', 3, d.due, d.paid, d.payinfo, d.paydate, d.tkgen, d.received,
         d.court, d.cdelo, d.cdate, d.cprice, d.ccomm
  from (values
    (9602, date_trunc('day', t_pd1), date_trunc('day', localtimestamp - interval '4 days'), 300.00::numeric,
     'Квитанция № 0001234 - 300.00 лв.', localtimestamp - interval '5 days',
     localtimestamp - interval '12 days', localtimestamp - interval '25 days', null::varchar, null::varchar, null::timestamp,
     null::numeric, null::varchar),
    (9603, date_trunc('day', t_pd2), date_trunc('day', localtimestamp + interval '7 days'), 0::numeric, null::text,
     null::timestamp, null::timestamp,
     localtimestamp - interval '15 days', 'Районен съд - София', 'АНД № 1234/' || y_pd2, localtimestamp - interval '8 days',
     500.00::numeric, 'Жалба на нарушителя')
  ) as d(id, made, due, paid, payinfo, paydate, tkgen, received, court, cdelo, cdate, cprice, ccomm);

  -- their states, oldest first (the log keeps the last one current)
  insert into statelog (stl_docid, stl_type, stl_user, stl_state) values
    (9602, 1003, 1, st_issued), (9602, 1003, 1, st_served), (9602, 1003, 1, st_force), (9602, 1003, 1, st_paid),
    (9603, 1003, 1, st_issued), (9603, 1003, 1, st_served), (9603, 1003, 1, st_appealed);

  -- the receivable of the first decree and the payment the cash desk took
  insert into tk_receivables (tkr_docid, tkr_kind, tkr_kindtext, tkr_docnumber, tkr_regdate, tkr_about, tkr_price,
                              tkr_duedate, tkr_actdate, tkr_actnumber, tkr_corid, tkr_user, tkr_created)
  values (9602, take, 'Наказателно постановление', 'НП-' || n_pd1, t_pd1,
          'Глоба за търговия на тротоара', 300, localtimestamp - interval '5 days',
          date_trunc('day', localtimestamp - interval '41 days') + interval '11 hours', 'АУАН-' || n_act, 3, 1,
          localtimestamp - interval '12 days')
  returning tkr_id into rec;
  insert into tk_payments (tkp_take, tkp_doctext, tkp_date, tkp_amount, tkp_user)
  values (rec, 'Квитанция № 0001234', localtimestamp - interval '5 days', 300, 1);
end $$;
