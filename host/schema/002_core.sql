-- The host's own tables that every plug-in shares: employees and their
-- departments and subdivisions, correspondents, documents and their links,
-- classifier values, state log, blob store, register indexes.

-- Subdivisions ("Район" of the act, constatation, fine-ticket and control forms).
create sequence gen_subdev_id;
create table subdev (
  sd_id       integer primary key default nextval('gen_subdev_id'),
  sd_text     vc200 not null,
  sd_rajonid  integer               -- city district (rajons) of the subdivision
);

create sequence gen_destination_nom_id;
create table destination_nom (
  dest_id    integer primary key default nextval('gen_destination_nom_id'),
  dest_txt   vc200 not null,
  dest_subd  integer references subdev(sd_id)
);

create sequence gen_positions_id;
create table positions (
  pst_id   integer primary key default nextval('gen_positions_id'),
  pst_txt  vc200 not null
);

-- Employees. res_login is the database role the employee connects as; the
-- shell takes as working user the employee whose login equals the connected
-- role. res_class: 1 administrator, 2 clerk, 3 viewer.
create sequence gen_resolutors_nom_id;
create table resolutors_nom (
  res_id      integer primary key default nextval('gen_resolutors_nom_id'),
  res_txt     vc200 not null,
  res_group   integer references destination_nom(dest_id),
  res_state   char(1) not null default 'T',
  res_posid   integer references positions(pst_id),
  res_idcard  varchar(20),
  res_login   varchar(63) unique,
  res_class   integer not null default 3
);

-- Correspondents. cor_clearname is the search form of the name (udf_aclearstr).
create sequence gen_coresp_id;
create table coresp (
  cor_id         integer primary key default nextval('gen_coresp_id'),
  cor_name       varchar(250) not null default '',
  cor_clearname  varchar(250),
  cor_city       varchar(100),
  cor_addr       varchar(250),
  cor_phone      varchar(50),
  cor_pcode      varchar(20),
  cor_egn        varchar(20),
  cor_paspdata   varchar(100),
  cor_coment     text,
  cor_mobphone   varchar(50),
  cor_email      varchar(100),
  cor_molname    varchar(250),
  cor_zone       integer
);
create index coresp_clearname on coresp(cor_clearname);
create index coresp_egn on coresp(cor_egn);

create function coresp_clearname() returns trigger language plpgsql as $$
begin
  new.cor_clearname := udf_aclearstr(new.cor_name);
  return new;
end $$;
create trigger coresp_clearname before insert or update of cor_name on coresp
  for each row execute function coresp_clearname();

-- Register indexes: the numbering of documents; ri_prefix stands before the
-- running number, which counts per index and year (regind_counters).
create sequence gen_regind_nom_id;
create table regind_nom (
  regind_id  integer primary key default nextval('gen_regind_nom_id'),
  ri_text    vc200 not null,
  ri_prefix  varchar(30) not null default ''
);
create table regind_counters (
  rc_regind  integer not null,
  rc_year    integer not null,
  rc_last    integer not null,
  primary key (rc_regind, rc_year)
);

-- Classifier values, grouped by class (fcval_cid). fcval_uid 0 = shared.
-- fcval_dii: the registration parameters of a document type kept as a value.
create sequence gen_fclfvalues_id;
create table fclfvalues (
  fcval_id      integer primary key default nextval('gen_fclfvalues_id'),
  fcval_cid     integer not null,
  fcval_key     integer,
  fcval_text    varchar(500) not null default '',
  fcval_uid     integer not null default 0,
  fcval_master  integer not null default 0,
  fcval_dii     text
);
create index fclfvalues_cid on fclfvalues(fcval_cid, fcval_uid);

-- The document registry.
create sequence gen_documents_id;
create table documents (
  doc_id        integer primary key default nextval('gen_documents_id'),
  doc_idtxt     varchar(100),
  doc_numsrc    varchar(100),
  doc_regind    integer,
  doc_regnum    integer,
  doc_year      integer,
  doc_dtzav     timestamp,            -- registration
  doc_dtcor     timestamp,            -- date of the document
  doc_dtend     timestamp,
  doc_dtclose   timestamp,
  doc_about     text,
  doc_str1      text,
  doc_cadnum    varchar(100),
  doc_price     double precision,
  doc_plugid    integer,
  doc_req       integer,              -- registering employee
  doc_exec      integer,              -- executing employee
  doc_fnum      varchar(100),
  doc_guid      varchar(40),
  doc_txttype   vc200,
  doc_service   integer,
  doc_parent    integer references documents(doc_id),
  doc_tonumber  varchar(100)
);
create index documents_numsrc on documents(doc_numsrc);
create index documents_plugid on documents(doc_plugid);
create index documents_parent on documents(doc_parent);

-- Correspondents of a document in the order they were given.
create sequence gen_doccor_id;
create table doccor (
  dc_id     integer primary key default nextval('gen_doccor_id'),
  dc_docid  integer not null references documents(doc_id) on delete cascade,
  dc_corid  integer not null references coresp(cor_id),
  dc_order  integer not null default 0,
  dc_name   varchar(250)
);
create index doccor_docid on doccor(dc_docid);

-- State log: one row per state a document entered. The database fills stl_num
-- (0 when not given), stl_cnt and stl_date: the new row is the current one
-- (stl_cnt 0), and older rows of the same document, type and number move up.
create sequence gen_statelog_id;
create table statelog (
  stl_id       integer primary key default nextval('gen_statelog_id'),
  stl_docid    integer not null,
  stl_type     integer not null,
  stl_num      integer not null default 0,
  stl_cnt      integer not null default 0,
  stl_user     integer,
  stl_state    integer,
  stl_date     timestamp,
  stl_genres   integer default 0,
  stl_comment  text
);
create index statelog_doc on statelog(stl_docid, stl_type, stl_num, stl_cnt);

create function statelog_enter() returns trigger language plpgsql as $$
begin
  -- One lock per document: two inserts for the same document wait for each
  -- other, so there is never more than one current row.
  perform pg_advisory_xact_lock(1003731, new.stl_docid);
  new.stl_num := coalesce(new.stl_num, 0);
  new.stl_cnt := 0;
  new.stl_date := localtimestamp;
  update statelog set stl_cnt = stl_cnt + 1
   where stl_docid = new.stl_docid and stl_type = new.stl_type and stl_num = new.stl_num;
  return new;
end $$;
create trigger statelog_enter before insert on statelog
  for each row execute function statelog_enter();

-- The blob store: numbered binary values under a numeric id.
create table dblobs (
  dblob_id   integer not null,
  dblob_num  integer not null,
  dblob_bin  bytea,
  primary key (dblob_id, dblob_num)
);
