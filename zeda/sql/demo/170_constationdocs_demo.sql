-- Demonstration data of constatation documents ("КП", document kind 20): the
-- lists of the form (reasons for a check, statuses, kinds of problem per
-- ordinance), a second document type numbered "КП-", and two stored
-- documents for the registry and the search.
-- The first type and the ordinances come with the host's demonstration base.

insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii) values
  (20000000, 2, 'Констативен протокол - МПС', 'regind=6;service=0;linked=0');

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (20000001, 1, 'Сигнал от гражданин'), (20000001, 2, 'Планова проверка'), (20000001, 3, 'Повторна проверка'),
  (20000002, 1, 'Отворен'), (20000002, 2, 'В срок за изпълнение'), (20000002, 3, 'Приключен');

-- The kinds of problem belong to an ordinance.
insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_master)
select 20000003, k.key, k.txt, (select fcval_id from fclfvalues where fcval_cid = 108 and fcval_key = k.ord)
from (values
  (1, 'Нарушаване на обществения ред', 1), (2, 'Шум след 23 часа', 1),
  (3, 'Изхвърляне на отпадъци на неразрешено място', 2), (4, 'Непочистен терен', 4),
  (5, 'Търговия без разрешение', 3), (6, 'Неспазено работно време', 3)
) as k(key, txt, ord);

-- Two stored documents: one in force with its prescription, one annulled.
insert into addresses(adr_id, adr_mun, adr_city, adr_rajon, adr_zone, adr_street, adr_number, adr_postcode) values
  (9301, 217, 1, 1, 1, 1, '20', '1000'),
  (9302, 217, 1, 6, 1, 4, '7', '1504');
select setval('gen_addresses_id', greatest((select max(adr_id) from addresses), 9400));

insert into documents(doc_id, doc_idtxt, doc_numsrc, doc_regind, doc_year, doc_dtzav, doc_dtcor, doc_plugid, doc_req, doc_about)
values
  (9401, 'КД-0000101', udf_aclearstr('КД-0000101'), 3, extract(year from localtimestamp)::int,
   localtimestamp - interval '3 days', date_trunc('day', localtimestamp - interval '3 days') + interval '8 hours', 20, 4,
   'Проверка на търговски обект'),
  (9402, 'КД-0000102', udf_aclearstr('КД-0000102'), 3, extract(year from localtimestamp)::int,
   localtimestamp - interval '1 day', date_trunc('day', localtimestamp - interval '1 day') + interval '10 hours', 20, 6,
   'Проверка на терен');
select setval('gen_documents_id', greatest((select max(doc_id) from documents), 9500));

insert into doccor(dc_docid, dc_corid, dc_order, dc_name) values (9401, 3, 0, 'ЕТ "Слънце - Иван Иванов"');

insert into constationdocs(cntd_id, cntd_type, cntd_objaddressid, cntd_wrong, cntd_datetime, cntd_creator, cntd_creatotpos,
                           cntd_checkobj, cntd_checkobjeik, cntd_comment, cntd_witn1name, cntd_witn1egn, cntd_witn1pos,
                           cntd_firmwitn1name, cntd_firmwitn1egn, cntd_naredba, cntd_subdevid, cntd_checkreason,
                           cntd_checkconstation, cntd_prescibtion, cntd_prescribtionterm, cntd_prescribtionunterm, cntd_status,
                           cntd_problemtype, cntd_objkind, cntd_invsend, cntd_anul, cntd_anulreason, cntd_actid, cntd_checkobjid)
select d.id, (select fcval_id from fclfvalues where fcval_cid = 20000000 and fcval_key = 1), d.adr, 0,
       (select doc_dtcor from documents where doc_id = d.id), d.creator, d.pos, d.obj, d.eik, d.cmt, d.w1, d.w1egn, d.w1pos,
       d.f1, d.f1egn, (select fcval_id from fclfvalues where fcval_cid = 108 and fcval_key = d.ord), d.subdev,
       (select fcval_id from fclfvalues where fcval_cid = 20000001 and fcval_key = d.reason), d.found, d.presc,
       d.term, d.unterm, (select fcval_id from fclfvalues where fcval_cid = 20000002 and fcval_key = d.status),
       (select fcval_id from fclfvalues where fcval_cid = 20000003 and fcval_key = d.problem), d.objkind, 'F', d.anul,
       d.anulreason, 0, d.cor
from (values
  (9401, 9301, 4, 2, 'ЕТ "Слънце - Иван Иванов"', '121212121', 'Проверка по сигнал за търговия на тротоара',
   'Георги Стефанов Илиев', '9002031234', 'Инспектор', 'Иван Иванов', '6601011234', 3, 1, 1,
   'Стоки, изложени на тротоара пред обекта', 'Да се освободи тротоарът',
   date_trunc('day', localtimestamp) + interval '7 days', 'F', 2, 5, 1, null, null, 3),
  (9402, 9302, 6, 1, 'Терен до бл. 12', '', 'Планова проверка на чистотата',
   'Николай Петров Андреев', '7708217654', 'Главен инспектор', '', '', 4, 2, 2,
   'Неизчистен терен с битови отпадъци', 'Да се почисти терена', null, 'T', 1, 4, 5, 'T', 'Въведен два пъти', 0)
) as d(id, adr, creator, pos, obj, eik, cmt, w1, w1egn, w1pos, f1, f1egn, ord, subdev, reason, found, presc, term,
       unterm, status, problem, objkind, anul, anulreason, cor);
update documents set doc_dtclose = localtimestamp where doc_id = 9402;

insert into docarticles(da_docid, da_naredba, da_chlen, da_alinej, da_tochka)
select 9401, (select fcval_id from fclfvalues where fcval_cid = 108 and fcval_key = 3), '12', '1', '3';
