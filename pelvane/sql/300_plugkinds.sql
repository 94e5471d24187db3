-- The projects register (document kind 15).
insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order) values
  ('PELVANE', 'libpelvane.so', 15, 'Проекти', 'F', 'Ver_1.5', 140);
