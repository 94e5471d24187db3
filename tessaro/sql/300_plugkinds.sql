insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order) values
  ('TESSARO', 'libtessaro.so', 13, 'Протоколи на туристически обекти', 'F', 'Ver_1.5', 120);
