-- Demonstration data of the projects register: the project types (the seed
-- has one; a second one here), each with its registration parameters and its
-- stages, the kinds of financing and the statuses, a consultant, and two
-- stored projects with their team, so that the registry and the search show
-- something on the first start.

insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii)
select 15000000, 2, 'Проект по национална програма', 'regind=8;service=0;linked=0'
where not exists (select 1 from fclfvalues where fcval_cid = 15000000 and fcval_key = 2);

-- Every project type of the seed registers under the projects index.
update fclfvalues set fcval_dii = 'regind=8;service=0;linked=0'
where fcval_cid = 15000000 and coalesce(fcval_dii, '') = '';

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (15000001, 1, 'Европейски структурни фондове'), (15000001, 2, 'Държавен бюджет'),
  (15000001, 3, 'Общински бюджет'), (15000001, 4, 'Съфинансиране'),
  (15000002, 1, 'В подготовка'), (15000002, 2, 'Подаден'), (15000002, 3, 'Одобрен'),
  (15000002, 4, 'В изпълнение'), (15000002, 5, 'Отхвърлен');

-- The stages of each type.
insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_master)
select 15000003, s.k, s.t, (select fcval_id from fclfvalues where fcval_cid = 15000000 and fcval_key = s.typekey)
from (values
  (1, 'Подготовка на проектно предложение', 1), (2, 'Оценка', 1), (3, 'Сключване на договор', 1),
  (4, 'Изпълнение на дейностите', 1), (5, 'Отчитане', 1),
  (6, 'Кандидатстване', 2), (7, 'Изпълнение', 2), (8, 'Отчет', 2)
) as s(k, t, typekey);

insert into coresp(cor_name, cor_city, cor_addr, cor_phone) values
  ('Консулт Проекти ООД', 'София', 'ул. Граф Игнатиев 20', '02 980 40 40');

-- Two stored projects, numbered as the projects index numbers them.
insert into regind_counters(rc_regind, rc_year, rc_last)
values (8, extract(year from localtimestamp)::int, 2)
on conflict (rc_regind, rc_year) do update set rc_last = greatest(regind_counters.rc_last, 2);

with t as (select fcval_id as id from fclfvalues where fcval_cid = 15000000 and fcval_key = 1),
     d as (
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_regnum, doc_year, doc_dtzav, doc_about, doc_plugid,
                        doc_req, doc_exec, doc_dtend, doc_txttype)
  values ('ПР-1', 'ПР1', 8, 1, extract(year from localtimestamp)::int, localtimestamp - interval '40 days',
          'Обновяване на детските площадки в район Средец', 15, 1, 4, localtimestamp + interval '120 days', 'Проекти')
  returning doc_id)
insert into pelvane(plv_id, plv_type, plv_name, plv_inpuser, plv_inpdate, plv_signature, plv_dtstart, plv_dtapplay,
                    plv_finance, plv_statusid, plv_program, plv_executor, plv_place, plv_etaps, plv_purpose,
                    plv_results, plv_consultant, plv_handingnbr, plv_handingdate, plv_wantedprice,
                    plv_signaturedate, plv_approvedprice, plv_empl)
select d.doc_id, t.id, 'Детски площадки Средец', 1, localtimestamp - interval '40 days', 'BG16RFOP001-2.001-0012',
       localtimestamp - interval '30 days', localtimestamp - interval '45 days',
       (select fcval_id from fclfvalues where fcval_cid = 15000001 and fcval_key = 1),
       (select fcval_id from fclfvalues where fcval_cid = 15000002 and fcval_key = 4),
       'Оперативна програма "Региони в растеж"', 'Столична община', 'гр. София, район Средец',
       (select string_agg(fcval_id::text, ',' order by fcval_key) from fclfvalues
         where fcval_cid = 15000003 and fcval_key in (1, 2, 3)),
       'Безопасни и достъпни площадки за игра', 'Обновени шест площадки',
       (select min(cor_id) from coresp where cor_name = 'Консулт Проекти ООД'), 'ВХ-112',
       localtimestamp - interval '50 days', 250000, localtimestamp - interval '30 days', 238500.50, ' 4,5'
from d, t;

with t as (select fcval_id as id from fclfvalues where fcval_cid = 15000000 and fcval_key = 2),
     d as (
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_regnum, doc_year, doc_dtzav, doc_about, doc_plugid,
                        doc_req, doc_exec, doc_dtend, doc_txttype)
  values ('ПР-2', 'ПР2', 8, 2, extract(year from localtimestamp)::int, localtimestamp - interval '10 days',
          'Енергийна ефективност на училищните сгради', 15, 1, 6, localtimestamp + interval '50 days', 'Проекти')
  returning doc_id)
insert into pelvane(plv_id, plv_type, plv_name, plv_inpuser, plv_inpdate, plv_finance, plv_statusid, plv_program,
                    plv_executor, plv_place, plv_etaps, plv_purpose, plv_handingnbr, plv_handingdate,
                    plv_wantedprice, plv_empl)
select d.doc_id, t.id, 'Енергийна ефективност в училищата', 1, localtimestamp - interval '10 days',
       (select fcval_id from fclfvalues where fcval_cid = 15000001 and fcval_key = 2),
       (select fcval_id from fclfvalues where fcval_cid = 15000002 and fcval_key = 2),
       'Национална програма за енергийна ефективност', 'Столична община', 'гр. София',
       (select string_agg(fcval_id::text, ',') from fclfvalues where fcval_cid = 15000003 and fcval_key = 6),
       'По-ниски разходи за отопление', 'ВХ-140', localtimestamp - interval '8 days', 480000, ' 7'
from d, t;

insert into doccor(dc_docid, dc_corid, dc_order, dc_name)
select doc_id, 1, 1, (select cor_name from coresp where cor_id = 1) from documents
where doc_plugid = 15 and exists (select 1 from coresp where cor_id = 1);
