-- Addresses and their reference lists. Addresses are written only by the
-- address editor; its new keys come from GEN_ADDRESSES_ID.
create sequence gen_district_id;
create table district (
  dst_id   integer primary key default nextval('gen_district_id'),
  dst_txt  vc200 not null
);

create sequence gen_municipality_id;
create table municipality (
  mun_id     integer primary key default nextval('gen_municipality_id'),
  mun_txt    vc200 not null,
  mun_dstid  integer references district(dst_id)
);

create sequence gen_city_id;
create table city (
  city_id     integer primary key default nextval('gen_city_id'),
  city_txt    vc200 not null,
  city_pref   varchar(20),          -- "гр." / "с."
  city_munid  integer references municipality(mun_id),
  city_dstid  integer references district(dst_id)
);

-- City districts of the large municipalities.
create sequence gen_rajons_id;
create table rajons (
  rj_id      integer primary key default nextval('gen_rajons_id'),
  rj_text    vc200 not null,
  rj_munid   integer references municipality(mun_id),
  rj_active  char(1) not null default 'T'
);

create sequence gen_zone_nom_id;
create table zone_nom (
  zn_id     integer primary key default nextval('gen_zone_nom_id'),
  zn_txt    vc200 not null,
  zn_state  char(1) not null default 'T'
);

create sequence gen_neighborhoods_id;
create table neighborhoods (
  nbh_id      integer primary key default nextval('gen_neighborhoods_id'),
  nbh_txt     vc200 not null,
  nbh_type    integer,              -- quarter type, a classifier value
  nbh_cityid  integer references city(city_id),
  nbh_rjid    integer references rajons(rj_id),
  nbh_active  char(1) not null default 'T'
);

-- Streets: one row per street section; strt_nameid groups the rows of one
-- street name across city districts.
create sequence gen_streets_id;
create table streets (
  strt_id      integer primary key default nextval('gen_streets_id'),
  strt_txt     vc200 not null,
  strt_nameid  integer,
  strt_type    integer,             -- street type, a classifier value
  strt_rjid    integer references rajons(rj_id),
  strt_zoneid  integer references zone_nom(zn_id),
  strt_nbhid   integer references neighborhoods(nbh_id),
  strt_cityid  integer references city(city_id),
  strt_active  char(1) not null default 'T'
);

create sequence gen_addresses_id;
create table addresses (
  adr_id          integer primary key default nextval('gen_addresses_id'),
  adr_distr       integer,
  adr_mun         integer,
  adr_city        integer,
  adr_rajon       integer,
  adr_zone        integer,
  adr_nbh         integer,
  adr_street      integer,
  adr_strtnameid  integer,
  adr_number      varchar(24),
  adr_block       varchar(50),
  adr_entr        varchar(24),
  adr_floor       varchar(24),
  adr_apart       varchar(24),
  adr_postcode    varchar(24),
  adr_comment     text
);
