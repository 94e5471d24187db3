-- Demonstration data of the tourist-object register: the register's own
-- classifiers, the two document types a clerk registers, and a few objects
-- with their holders and addresses, so that the chooser has something to
-- offer on the first "Нов документ".

insert into fclfvalues(fcval_cid, fcval_key, fcval_text) values
  (17000001, 1, 'Хотел'), (17000001, 2, 'Къща за гости'), (17000001, 3, 'Ресторант'),
  (17000001, 4, 'Кафе-бар'), (17000001, 5, 'Хостел'),
  (17000002, 1, 'Собственик'), (17000002, 2, 'Ползвател'), (17000002, 3, 'Наемател'),
  (17000003, 1, 'Една звезда'), (17000003, 2, 'Две звезди'), (17000003, 3, 'Три звезди'),
  (17000003, 4, 'Четири звезди'), (17000003, 5, 'Пет звезди'),
  (13000005, 1, 'Действащ'), (13000005, 2, 'Временно затворен'), (13000005, 3, 'Закрит');

insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii) values
  (17000000, 3, 'Справка декларация', 'regind=5;service=0;linked=0'),
  (17000000, 4, 'Заявление за категоризация', 'regind=5;service=0;linked=0');

insert into addresses(adr_id, adr_mun, adr_city, adr_rajon, adr_zone, adr_street, adr_number, adr_postcode) values
  (9101, 217, 1, 1, 1, 1, '12', '1000'),
  (9102, 217, 1, 6, 1, 4, '5', '1504'),
  (9103, 173, 5, 20, null, 8, '31', '4000');
select setval('gen_addresses_id', greatest((select max(adr_id) from addresses), 9200));

insert into coresp(cor_id, cor_name, cor_egn, cor_city, cor_addr, cor_phone, cor_molname) values
  (41, 'Родина Турс ЕООД', '204567890', 'София', 'бул. Витоша 12', '02 981 11 11', 'Мария Иванова'),
  (42, 'Бор Хоспиталити ООД', '175123456', 'София', 'ул. Шипка 5', '02 944 22 33', 'Георги Борисов'),
  (43, 'ЕТ "Тепе - Стоян Петров"', '115987654', 'Пловдив', 'ул. Княз Александър I 31', '032 62 00 00',
   'Стоян Петров');

insert into vnobjects(vnobj_id, vnobj_name, vnobj_clearname, vnobj_city, vnobj_address, vnobj_phone, vnobj_mol,
                      vnobj_type, vnobj_categ, vnobj_zone, vnobj_statnum, vnobj_udnum, vnobj_currstatut,
                      vnobj_capacity, vnobj_addressid)
select v.id, v.name, udf_aclearstr(v.name), v.city, v.address, v.phone, v.mol,
       (select fcval_id from fclfvalues where fcval_cid = 17000001 and fcval_key = v.typekey),
       (select fcval_id from fclfvalues where fcval_cid = 17000003 and fcval_key = v.categkey),
       v.zone, v.statnum, v.udnum,
       (select fcval_id from fclfvalues where fcval_cid = 13000005 and fcval_key = 1),
       v.capacity, v.adr
from (values
  (9201, 'Хотел "Родина"', 'София', 'бул. Витоша 12', '02 981 11 11', 'Мария Иванова', 1, 3, 1, 'СТ-17', '0457',
   120, 9101),
  (9202, 'Къща за гости "Бор"', 'София', 'ул. Шипка 5', '02 944 22 33', 'Георги Борисов', 2, 2, 1, 'СТ-18', '',
   24, 9102),
  (9203, 'Ресторант "Тепе"', 'Пловдив', 'ул. Княз Александър I 31', '032 62 00 00', 'Стоян Петров', 3, 2, null,
   'ПЛ-3', '', 80, 9103)
) as v(id, name, city, address, phone, mol, typekey, categkey, zone, statnum, udnum, capacity, adr);
select setval('gen_vnobj_id', greatest((select max(vnobj_id) from vnobjects), 9300));

insert into vnocorsrelation(vnocr_vnoid, vnocr_corid, vnocr_relation)
select o, c, (select fcval_id from fclfvalues where fcval_cid = 17000002 and fcval_key = k)
from (values (9201, 41, 1), (9202, 42, 2), (9203, 43, 1)) as l(o, c, k);
