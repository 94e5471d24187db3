-- The public-procurement register: one row per procurement (its key is the
-- host document's id), its lots, and the papers of its buyer profile.
create table ombrels (
  om_id          integer primary key references documents(doc_id) on delete cascade,
  om_type        integer,
  om_state       integer,
  om_procname    text,
  om_lawreason   text,
  om_comment     text,
  om_dtofferend  timestamp,
  om_procres     text,
  om_winner      text,
  om_winnerid    integer,
  om_url         text,
  om_savnum      text,
  om_zapnum      text,
  om_contract    text,
  om_docprice    double precision,
  om_docterm     timestamp
);
create index ombrels_type on ombrels(om_type);
create index ombrels_dtofferend on ombrels(om_dtofferend);

-- The lots, rewritten whole with every save of their procurement.
create table omlots (
  oml_id          integer not null references ombrels(om_id) on delete cascade,
  oml_num         integer not null default 0,
  oml_desc        varchar(2048),
  oml_winner      integer,
  oml_winnername  varchar(150),
  oml_result      varchar(2048)
);
create index omlots_id on omlots(oml_id, oml_num);

-- The buyer profile: one entry per published paper; the attached file is an
-- id of the host's file store (null or 0: none). bp_guid is the entry's
-- public id, made by the database.
create table buyerprofile (
  bp_id        serial primary key,
  bp_omid      integer not null references ombrels(om_id) on delete cascade,
  bp_datepost  date,
  bp_number    text,
  bp_typeid    integer,
  bp_comment   text,
  bp_price     numeric(12,2),
  bp_guid      uuid not null default gen_random_uuid(),
  bp_orgid     integer
);
create index buyerprofile_omid on buyerprofile(bp_omid);

-- Correspondent 1, the institution itself: a new procurement is registered
-- with it.
insert into coresp(cor_id, cor_name) values (1, 'Столична община') on conflict (cor_id) do nothing;
select setval('gen_coresp_id', greatest((select max(cor_id) from coresp), 1));
