-- The public-procurement register (document kind 14).
insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order) values
  ('OMBRELS', 'libombrels.so', 14, 'Обществени поръчки', 'F', 'Ver_1.5', 130);
