insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order) values
  ('TESSARO', 'libtessaro.so', 13, 'Констативни протоколи (туристически обекти)', 'F', 'Ver_1.5', 120);
