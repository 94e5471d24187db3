-- Demonstration data for the shell: an inspectorate with three offices,
-- departments and employees, the address lists of three large municipalities
-- and the classifier values a new installation needs.

-- Address reference lists ------------------------------------------------
insert into district(dst_id, dst_txt) values
  (3, 'Варна'), (16, 'Пловдив'), (22, 'София-град'), (23, 'София-област');

-- The three municipalities with city districts.
insert into municipality(mun_id, mun_txt, mun_dstid) values
  (41, 'Варна', 3), (173, 'Пловдив', 16), (217, 'Столична', 22),
  (30, 'Белово', 16), (218, 'Своге', 23);

insert into city(city_id, city_txt, city_pref, city_munid, city_dstid) values
  (1, 'София', 'гр.', 217, 22), (2, 'Банкя', 'гр.', 217, 22), (3, 'Нови Искър', 'гр.', 217, 22),
  (4, 'Бистрица', 'с.', 217, 22), (5, 'Пловдив', 'гр.', 173, 16), (6, 'Варна', 'гр.', 41, 3),
  (7, 'Тополи', 'с.', 41, 3), (8, 'Своге', 'гр.', 218, 23), (9, 'Белово', 'гр.', 30, 16);
select setval('gen_city_id', 100);

insert into rajons(rj_id, rj_text, rj_munid) values
  (1, 'Средец', 217), (2, 'Красно село', 217), (3, 'Лозенец', 217), (4, 'Младост', 217),
  (5, 'Люлин', 217), (6, 'Оборище', 217), (7, 'Студентски', 217), (8, 'Витоша', 217),
  (20, 'Централен', 173), (21, 'Тракия', 173), (22, 'Южен', 173),
  (30, 'Одесос', 41), (31, 'Приморски', 41), (32, 'Младост', 41);
select setval('gen_rajons_id', 100);

insert into zone_nom(zn_id, zn_txt) values (1, 'Централна градска част'), (2, 'Промишлена зона'), (3, 'Зелена зона');
select setval('gen_zone_nom_id', 100);

-- Street and quarter types.
insert into fclfvalues(fcval_id, fcval_cid, fcval_key, fcval_text) values
  (1101, 110, 1, 'ул.'), (1102, 110, 2, 'бул.'), (1103, 110, 3, 'пл.'), (1104, 110, 4, 'алея'),
  (1111, 111, 1, 'ж.к.'), (1112, 111, 2, 'кв.');

insert into neighborhoods(nbh_id, nbh_txt, nbh_type, nbh_cityid, nbh_rjid) values
  (1, 'Младост 1', 1111, 1, 4), (2, 'Младост 4', 1111, 1, 4), (3, 'Люлин 5', 1111, 1, 5),
  (4, 'Лозенец', 1112, 1, 3), (5, 'Тракия', 1111, 5, 21), (6, 'Чайка', 1112, 6, 31);
select setval('gen_neighborhoods_id', 100);

insert into streets(strt_id, strt_txt, strt_nameid, strt_type, strt_rjid, strt_zoneid, strt_nbhid, strt_cityid) values
  (1, 'Витоша', 1, 1102, 1, 1, null, 1),
  (2, 'Витоша', 1, 1102, 3, null, 4, 1),
  (3, 'Граф Игнатиев', 2, 1101, 1, 1, null, 1),
  (4, 'Шипка', 3, 1101, 6, 1, null, 1),
  (5, 'Александър Малинов', 4, 1102, 4, null, 1, 1),
  (6, 'Джавахарлал Неру', 5, 1101, 5, null, 3, 1),
  (7, 'Независимост', 6, 1103, 1, 1, null, 1),
  (8, 'Княз Александър I', 7, 1101, 20, 1, null, 5),
  (9, 'Шипка', 3, 1101, 20, null, null, 5),
  (10, 'Съединение', 8, 1102, 21, null, 5, 5),
  (11, 'Княз Борис I', 9, 1101, 30, 1, null, 6),
  (12, 'Приморски', 10, 1102, 31, 3, 6, 6),
  (13, 'Главна', 11, 1101, null, null, null, 4);
select setval('gen_streets_id', 100);

-- The inspectorate ---------------------------------------------------------
insert into subdev(sd_id, sd_text, sd_rajonid) values
  (1, 'Район Средец', 1), (2, 'Район Младост', 4), (3, 'Район Люлин', 5), (4, 'Централно управление', null);
select setval('gen_subdev_id', 100);

insert into destination_nom(dest_id, dest_txt, dest_subd) values
  (1, 'Контролна дейност - Средец', 1), (2, 'Контролна дейност - Младост', 2),
  (3, 'Контролна дейност - Люлин', 3), (4, 'Административно-наказателна дейност', 4),
  (5, 'Деловодство', 4);
select setval('gen_destination_nom_id', 100);

insert into positions(pst_id, pst_txt) values
  (1, 'Инспектор'), (2, 'Старши инспектор'), (3, 'Главен инспектор'), (4, 'Началник отдел'),
  (5, 'Юрисконсулт'), (6, 'Деловодител');
select setval('gen_positions_id', 100);

insert into resolutors_nom(res_id, res_txt, res_group, res_state, res_posid, res_idcard, res_login, res_class) values
  (1, 'Мария Георгиева Петрова', 4, 'T', 4, '7203154410', 'tobrix_admin', 1),
  (2, 'Иван Димитров Стоянов', 5, 'T', 6, '8105224321', 'tobrix_clerk', 2),
  (3, 'Елена Николова Христова', 4, 'T', 5, '7911084567', 'tobrix_viewer', 3),
  (4, 'Петър Иванов Колев', 1, 'T', 2, '8507126789', null, 2),
  (5, 'Георги Стефанов Илиев', 1, 'T', 1, '9002031234', null, 2),
  (6, 'Десислава Маринова Тодорова', 2, 'T', 1, '9304156543', null, 2),
  (7, 'Николай Петров Андреев', 2, 'T', 3, '7708217654', null, 2),
  (8, 'Стоян Василев Митев', 3, 'T', 1, '8812309876', null, 2),
  (9, 'Радка Иванова Ненова', 3, 'F', 1, '6601018765', null, 3);
select setval('gen_resolutors_nom_id', 100);

-- Register indexes and numbering.
insert into regind_nom(regind_id, ri_text, ri_prefix) values
  (1, 'Актове за установяване на административни нарушения', 'АУАН-'),
  (2, 'Наказателни постановления', 'НП-'),
  (3, 'Констативни документи', 'КД-'),
  (4, 'Фишове', 'Ф-'),
  (5, 'Документи на туристически обекти', 'ТО-'),
  (6, 'Констативни протоколи', 'КП-'),
  (7, 'Обществени поръчки', 'ОП-'),
  (8, 'Проекти', 'ПР-'),
  (9, 'Контрол и санкции', 'КС-'),
  (10, 'Писма', 'ИЗХ-');
select setval('gen_regind_nom_id', 100);

-- Common classifier: positions (106).
insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (106, 1, 'Инспектор'), (106, 2, 'Старши инспектор'), (106, 3, 'Главен инспектор'), (106, 4, 'Началник отдел');

-- The document types of each plug-in, their lists and ordinances are in the
-- plug-in's own demonstration data.

-- Correspondent 1: the placeholder the register plug-ins register with.
insert into coresp(cor_id, cor_name, cor_city) values (1, 'Столична община', 'София')
  on conflict (cor_id) do update set cor_name = excluded.cor_name, cor_city = excluded.cor_city;
insert into coresp(cor_id, cor_name, cor_egn, cor_city, cor_addr) values
  (2, 'Петър Георгиев Димитров', '8001011234', 'София', 'ж.к. Младост 1, бл. 12'),
  (3, 'ЕТ "Слънце - Иван Иванов"', '121212121', 'София', 'ул. Шипка 5');
select setval('gen_coresp_id', 100);

insert into objectkind_nom(objk_id, objk_text) values
  (1, 'Търговски обект'), (2, 'Заведение за хранене'), (3, 'Строителен обект'), (4, 'Пазар'),
  (5, 'Улично платно'), (6, 'Парк'), (7, 'Жилищна сграда');
select setval('gen_objectkind_nom_id', 100);

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values (102, 1, 'Разглеждане на документ');
insert into services(service_id, service_txt, service_statealg) values (1, 'Регистриране на туристически обект', 0);
select setval('gen_services_id', 100);
