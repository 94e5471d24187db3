-- Kinds of numbered forms and the blank forms handed out to the districts.
-- zbt_id and zbt_name stay the first two columns: the blank register reads the
-- whole row and takes them by position. Nothing in the program writes the
-- kinds: they are kept here (and in the demonstration data) by the
-- administrator. zbt_usetype null: a blank-form kind; 2: a receipt-book kind.

create table zedablanktypes (
  zbt_id                   integer primary key,
  zbt_name                 vc200 not null,
  zbt_prefix               varchar(20) not null default '',
  zbt_numlength            integer not null default 0 check (zbt_numlength between 0 and 20),
  zbt_checkgiventosubdev   char(1) not null default 'F',
  zbt_usetype              integer,
  zbt_blankprice           numeric(12,2) not null default 0
);

-- One row per blank number handed out; a return only fills the return columns.
create sequence gen_zedablanks_group;
create sequence gen_zedablanks_id;
create table zedablanks (
  zb_id                 integer primary key default nextval('gen_zedablanks_id'),
  zb_blanktype          integer not null references zedablanktypes(zbt_id),
  zb_blankyear          integer not null check (zb_blankyear >= 0),
  zb_number             integer not null check (zb_number >= 0),
  zb_textnumber         varchar(60) not null,
  zb_givendate          timestamp not null,
  zb_givensubdev        integer not null references subdev(sd_id),
  zb_giventoperson      integer not null references resolutors_nom(res_id),
  zb_givenbyperson      integer not null references resolutors_nom(res_id),
  zb_group              integer not null,
  zb_returneddate       timestamp,
  zb_returnedtoperson   integer references resolutors_nom(res_id),
  zb_returnedbyperson   integer references resolutors_nom(res_id)
);
-- The last guard against one number handed out twice (the form checks first,
-- under the kind's lock; a kind counted per district may repeat a number in
-- another district).
create unique index zedablanks_number on zedablanks (zb_blanktype, zb_blankyear, zb_number, zb_givensubdev);
create index zedablanks_given on zedablanks (zb_givendate);
create index zedablanks_group on zedablanks (zb_group);
