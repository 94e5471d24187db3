-- Movements of receipt books: 0 money accepted back, 1 hand-over of books,
-- 2 opening balance. The register only inserts rows.

create sequence gen_zedavouchers_id;
create table zedavouchers (
  zv_id            integer primary key default nextval('gen_zedavouchers_id'),
  zv_actiontype    integer not null check (zv_actiontype in (0, 1, 2)),
  zv_regdate       date not null,
  zv_personid      integer references resolutors_nom(res_id),
  zv_subdev        integer references subdev(sd_id),
  zv_subdevperson  integer references resolutors_nom(res_id),
  zv_outcomesum    numeric(12,2) not null default 0,
  zv_incomesum     numeric(12,2) not null default 0,
  zv_blanktype     integer references zedablanktypes(zbt_id),
  zv_singleprice   numeric(12,2),
  zv_startnumber   varchar(20),
  zv_endnumber     varchar(20),
  zv_vouchercount  integer,
  zv_voucheryear   integer,
  zv_docdate       date,
  zv_docnum        varchar(50)
);
create index zedavouchers_subdev on zedavouchers (zv_subdev, zv_regdate);
create index zedavouchers_kind on zedavouchers (zv_blanktype, zv_voucheryear) where zv_actiontype = 1;
