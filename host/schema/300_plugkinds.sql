-- The document kinds and registers the host offers, per plug-in library: the
-- shell creates each plug by its registration name with the data version
-- recorded here (null = no check). pk_register 'T': a register that opens as
-- a window of its own, not a document kind.
create table hq_plugkinds (
  pk_regname  varchar(63) primary key,
  pk_library  varchar(100) not null,
  pk_plugid   integer,
  pk_caption  vc200 not null,
  pk_register char(1) not null default 'F',
  pk_version  varchar(30),
  pk_order    integer not null default 0
);

insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order) values
  ('ZEDAActDoc',      'libzeda.so', 21, 'АУАН',                                'F', 'Ver_1.1', 10),
  ('ZEDAConstDoc',    'libzeda.so', 20, 'Констативни протоколи',               'F', 'Ver_1.1', 20),
  ('PUNITIVEDECREE',  'libzeda.so',  3, 'Наказателни постановления',           'F', 'Ver_1.5', 30),
  ('ZEDAFishDoc',     'libzeda.so', 25, 'Глоби с фиш',                         'F', 'Ver_1.1', 40),
  ('ZEDAFishMoveDoc', 'libzeda.so', 26, 'Глоби с фиш (ОД)',                    'F', 'Ver_1.1', 50),
  ('ZEDAControl',     'libzeda.so', 22, 'Контролно санкционна дейност',        'T', 'Ver_1.1', 60),
  ('ZEDABlanks',      'libzeda.so', null, 'Регистър Бланки',                   'T', 'Ver_1.1', 70),
  ('ZEDAVoucher',     'libzeda.so', null, 'Регистър квитанции',                'T', 'Ver_1.1', 80);
