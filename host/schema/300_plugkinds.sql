-- The document kinds and registers the host offers, per plug-in library: the
-- shell creates each plug by its registration name with the data version
-- recorded here (null = no check). pk_register 'T': a register that opens as
-- a window of its own, not a document kind. Each plug-in's own SQL fills in
-- its rows; the host knows no plug-in.
create table hq_plugkinds (
  pk_regname  varchar(63) primary key,
  pk_library  varchar(100) not null,
  pk_plugid   integer,
  pk_caption  vc200 not null,
  pk_register char(1) not null default 'F',
  pk_version  varchar(30),
  pk_order    integer not null default 0
);

