-- Demonstration data of the constatation protocols: the protocol type with its
-- registration parameters (the register index "Констативни протоколи"), the
-- protocols' classifiers, a few quick texts, and two protocols drawn up on the
-- register's demonstration objects, one of them with a deadline that has
-- passed and was never handed over, so that the registry and the search show
-- something. The object statuses (13000005) come with VNObjects' demonstration
-- data.

-- The type may already stand in the host's demonstration rows.
insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii)
select 13000000, 1, 'Констативен протокол', 'regind=6;service=0;linked=0'
where not exists (select 1 from fclfvalues where fcval_cid = 13000000 and fcval_key = 1);

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (13000001, 1, 'Масивна'), (13000001, 2, 'Сглобяема'), (13000001, 3, 'Смесена'),
  (13000002, 1, 'Самостоятелна сграда'), (13000002, 2, 'В жилищна сграда'), (13000002, 3, 'Временна постройка'),
  (13000003, 1, 'Целогодишен'), (13000003, 2, 'Летен сезон'), (13000003, 3, 'Зимен сезон'),
  (13000004, 1, 'Самообслужване'), (13000004, 2, 'Сервитьорско обслужване'), (13000004, 3, 'Смесено обслужване'),
  (13000006, 1, 'Планова проверка'), (13000006, 2, 'Проверка по сигнал'), (13000006, 3, 'Проверка за категоризация'),
  (13000007, 1, 'Управител'), (13000007, 2, 'Собственик'), (13000007, 3, 'Служител'),
  (13000008, 1, 'Обектът е затворен'), (13000008, 2, 'Липсва представител'), (13000008, 3, 'Отказ за съдействие');

-- Quick texts of the nonconformities, the other findings and the clothing.
insert into dblobs(dblob_id, dblob_num, dblob_bin) values
  (1013, 0, convert_to(
    'frmCPHolder.mmNonconf' || chr(9) || 'Липсва ценоразпис на видно място' || chr(10) ||
    'frmCPHolder.mmNonconf' || chr(9) || 'Липсва табела с категорията на обекта' || chr(10) ||
    'frmCPHolder.mmOtherFindings' || chr(9) || 'Обектът работи без издадено удостоверение за категория' || chr(10) ||
    'frmCPHolder.edClothing' || chr(9) || 'Униформено облекло' || chr(10) ||
    'frmCPHolder.edClothing' || chr(9) || 'Без униформено облекло' || chr(10), 'UTF8'))
on conflict do nothing;

-- Two stored protocols on "Хотел "Родина"" and "Ресторант "Тепе"", with the
-- object and the holder as they were found.
with d as (
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_year, doc_dtzav, doc_dtcor, doc_plugid, doc_req, doc_exec,
                        doc_txttype, doc_cadnum)
  values ('КП0001', 'КП0001', 6, 2026, '2026-11-12 11:30', '2026-11-12', 13, 1, 1, 'Констативен протокол', '0457')
  returning doc_id
), t as (
  insert into totessaro(tts_id, tts_type, tts_protdate, tts_objid, tts_addressid, tts_author_id, tts_witness1_id,
                        tts_start_time, tts_statut, tts_category_doc, tts_is_working, tts_capacity_indoor, tts_rooms,
                        tts_beds, tts_has_wc, tts_has_sink, tts_has_sign, tts_nonconformities, tts_docs, tts_deadline,
                        tts_prescrfullfilled, tts_taxsecpart, tts_objtype, tts_objname, tts_objcity, tts_objaddress,
                        tts_objphone, tts_objupravitel, tts_objcategory, tts_username, tts_usereik, tts_usercity,
                        tts_useraddress, tts_userphone, tts_userupravitel, tts_representative, tts_sendvardadate,
                        tts_sendvardares, tts_sendvardahist)
  select d.doc_id, (select fcval_id from fclfvalues where fcval_cid = 13000000 and fcval_key = 1), '2026-11-12 11:30',
         9201, 9101, 4, 5, '2026-11-12 10:00',
         (select fcval_id from fclfvalues where fcval_cid = 13000005 and fcval_key = 1), '0457', 'T', 120, 60, 118,
         'T', 'T', 'T', 'Липсва ценоразпис на видно място', '1,2', '2026-12-12', 'F', 'F',
         (select fcval_id from fclfvalues where fcval_cid = 17000001 and fcval_key = 1), 'Хотел "Родина"', 'София',
         'бул. Витоша 12', '02 981 11 11', 'Мария Иванова',
         (select fcval_id from fclfvalues where fcval_cid = 17000003 and fcval_key = 3), 'Родина Турс ЕООД', '204567890',
         'София', 'бул. Витоша 12', '02 981 11 11', 'Мария Иванова', 'Мария Иванова', '2026-11-12 11:35', 0,
         '12.11.2026 11:35:00;0' || chr(13) || chr(10)
  from d
  returning tts_id
)
insert into doccor(dc_docid, dc_corid, dc_order, dc_name) select tts_id, 41, 0, 'Родина Турс ЕООД' from t;

with d as (
  insert into documents(doc_idtxt, doc_numsrc, doc_regind, doc_year, doc_dtzav, doc_dtcor, doc_plugid, doc_req, doc_exec,
                        doc_txttype)
  values ('КП0002', 'КП0002', 6, 2026, '2026-12-01 14:00', '2026-12-01', 13, 1, 1, 'Констативен протокол')
  returning doc_id
), t as (
  insert into totessaro(tts_id, tts_type, tts_protdate, tts_objid, tts_addressid, tts_author_id, tts_witness1_id,
                        tts_witness2_id, tts_start_time, tts_statut, tts_is_working, tts_capacity_outdoor,
                        tts_capacity_indoor, tts_wc_count, tts_has_wc, tts_nonconformities, tts_docs, tts_deadline,
                        tts_taxsecpart, tts_objtype, tts_objname, tts_objcity, tts_objaddress, tts_objphone,
                        tts_objupravitel, tts_objcategory, tts_username, tts_usereik, tts_usercity, tts_useraddress,
                        tts_userphone, tts_userupravitel, tts_representative)
  select d.doc_id, (select fcval_id from fclfvalues where fcval_cid = 13000000 and fcval_key = 1), '2026-12-01 14:00',
         9203, 9103, 5, 6, 7, '2026-12-01 12:30',
         (select fcval_id from fclfvalues where fcval_cid = 13000005 and fcval_key = 2), 'T', 40, 80, 2, 'T',
         'Обектът работи без издадено удостоверение за категория', '2,7', '2026-12-20', 'T',
         (select fcval_id from fclfvalues where fcval_cid = 17000001 and fcval_key = 3), 'Ресторант "Тепе"', 'Пловдив',
         'ул. Княз Александър I 31', '032 62 00 00', 'Стоян Петров',
         (select fcval_id from fclfvalues where fcval_cid = 17000003 and fcval_key = 2), 'ЕТ "Тепе - Стоян Петров"',
         '115987654', 'Пловдив', 'ул. Княз Александър I 31', '032 62 00 00', 'Стоян Петров', 'Стоян Петров'
  from d
  returning tts_id
)
insert into doccor(dc_docid, dc_corid, dc_order, dc_name) select tts_id, 43, 0, 'ЕТ "Тепе - Стоян Петров"' from t;

update vnobjects set vnobj_categdoc = 'КП0001', vnobj_categdocdate = '2026-11-12 11:30' where vnobj_id = 9201;
update vnobjects set vnobj_categdoc = 'КП0002', vnobj_categdocdate = '2026-12-01 14:00' where vnobj_id = 9203;
