-- The host's file store: whole files kept in the database, by id. The name is
-- the file's base name as imported; the document fields say whom it belongs to.
create sequence gen_filestore_id;
create table filestore (
  fs_id      integer primary key default nextval('gen_filestore_id'),
  fs_name    varchar(255) not null,
  fs_uid     varchar(64),
  fs_docid   integer not null default 0,
  fs_docnum  integer not null default 0,
  fs_flags   integer not null default 0,
  fs_kind    integer not null default 0,
  fs_size    bigint not null,
  fs_date    timestamp not null default localtimestamp,
  fs_data    bytea not null
);
create index filestore_doc on filestore (fs_docid, fs_docnum);
