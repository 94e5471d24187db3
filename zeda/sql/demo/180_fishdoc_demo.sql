-- Demonstration data of the fine tickets: a second kind for each ticket plug
-- (the host's demonstration names one each), the plugs' default ordinance
-- lists, and two stored tickets with their place, provisions and person, so
-- that the registry and the search show something.

insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii) values
  (25000000, 2, 'Фиш за търговия на неразрешено място', 'regind=4;service=0;linked=0'),
  (26000000, 2, 'Фиш за паркиране в зелена зона', 'regind=4;service=0;linked=0');

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (25000001, 1, 'Наредба за търговската дейност'),
  (25000001, 2, 'Наредба за поддържане и опазване на чистотата'),
  (26000001, 1, 'Наредба за организацията на движението на територията на Столична община'),
  (26000001, 2, 'Закон за движението по пътищата');

do $$
declare
  d   integer;
  a   integer;
  c   integer;
  ord integer;
begin
  -- a ticket for trading on the pavement
  select fcval_id into ord from fclfvalues where fcval_cid = 25000001 and fcval_key = 1;
  insert into addresses(adr_mun, adr_city, adr_rajon, adr_street, adr_number) values (217, 1, 1, 1, '20')
    returning adr_id into a;
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_year, doc_dtzav, doc_dtcor, doc_plugid, doc_req, doc_txttype)
    values ('Ф-0000101', udf_aclearstr('Ф-0000101'), 4, extract(year from localtimestamp)::integer,
            localtimestamp - interval '2 days', current_date - 2, 25, 5, 'Фиш')
    returning doc_id into d;
  insert into doccor(dc_docid, dc_corid, dc_order, dc_name) values (d, 2, 0, 'Петър Георгиев Димитров');
  insert into fishdoc(fd_id, fd_type, fd_violplaceid, fd_globa, fd_regdate, fd_naredba, fd_reason, fd_wrong, fd_date,
                      fd_creator, fd_creatorpos, fd_checkobj, fd_checkobjegn, fd_checkobjaddr, fd_subdevid, fd_violdesc)
    values (d, (select fcval_id from fclfvalues where fcval_cid = 25000000 and fcval_key = 1), a, 50.00,
            localtimestamp - interval '2 days', ord, ord, 0, (current_date - 2) + time '10:30', 5, 1,
            'Петър Георгиев Димитров', '8001011234', 'ж.к. Младост 1, бл. 12', 1,
            'Продажба на плодове на тротоара без разрешение');
  insert into docarticles(da_docid, da_naredba, da_chlen, da_tochka, da_purpose) values
    (d, ord, '12', '1', 1), (d, ord, '45', '2', 2);

  -- a ticket for parking on a green area, with its vehicle
  select fcval_id into ord from fclfvalues where fcval_cid = 26000001 and fcval_key = 1;
  insert into addresses(adr_mun, adr_city, adr_rajon, adr_street, adr_number) values (217, 1, 4, 4, '7')
    returning adr_id into a;
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_year, doc_dtzav, doc_dtcor, doc_plugid, doc_req, doc_txttype)
    values ('Ф-0000102', udf_aclearstr('Ф-0000102'), 4, extract(year from localtimestamp)::integer,
            localtimestamp - interval '1 day', current_date - 1, 26, 6, 'Фиш')
    returning doc_id into d;
  insert into coresp(cor_name, cor_egn, cor_city, cor_addr) values ('Ивелина Стоянова Кирова', '8803034455', 'София', 'ул. Главна 3')
    returning cor_id into c;
  insert into doccor(dc_docid, dc_corid, dc_order, dc_name) values (d, c, 0, 'Ивелина Стоянова Кирова');
  insert into fishdoc(fd_id, fd_type, fd_violplaceid, fd_globa, fd_regdate, fd_naredba, fd_reason, fd_wrong, fd_date,
                      fd_creator, fd_creatorpos, fd_checkobj, fd_checkobjegn, fd_checkobjaddr, fd_subdevid,
                      fd_mps_kind, fd_mps_marka, fd_mps_model, fd_mps_regnum, fd_violdesc)
    values (d, (select fcval_id from fclfvalues where fcval_cid = 26000000 and fcval_key = 1), a, 20.00,
            localtimestamp - interval '1 day', ord, ord, 0, (current_date - 1) + time '08:15', 6, 1,
            'Ивелина Стоянова Кирова', '8803034455', 'ул. Главна 3', 2,
            'Лек автомобил', 'Фолксваген', 'Голф', 'СВ4512КН', 'Паркиране върху тревна площ в междублоково пространство');
  insert into docarticles(da_docid, da_naredba, da_chlen, da_tochka, da_purpose) values
    (d, ord, '98', '3', 1), (d, ord, '183', '1', 2);
end $$;

-- The receivables the kinds raise (per-kind settings, by the kind's place in
-- the id order): both kinds of plug 25 "Глоби с фиш", the first kind of plug
-- 26 "Глоби с фиш за МПС", its second none.
insert into hsettings(hsid, hs_num, hs_bin) values
  (25, 1, decode('030000000200000000000000020000000b000000c3ebeee1e820f120f4e8f801000000000100000000000000020000000b000000c3ebeee1e820f120f4e8f8010000000001000000', 'hex')),
  (26, 1, decode('0300000002000000000000000300000012000000c3ebeee1e820f120f4e8f820e7e020cccfd1010000000001000000000000000000000000000000010000000001000000', 'hex'))
on conflict (hsid, hs_num) do nothing;
