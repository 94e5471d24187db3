insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order) values
  ('VNOBJECTS', 'libvnobjects.so', 17, 'Документи на туристически обекти', 'F', 'Ver_1.17', 110);
