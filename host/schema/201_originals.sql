-- Scanned originals attached to a document: links from the document (and a
-- second number, 0 for the document itself) to files of the file store.
create sequence gen_docoriginals_id;
create table docoriginals (
  org_id     integer primary key default nextval('gen_docoriginals_id'),
  org_docid  integer not null,
  org_num    integer not null default 0,
  org_fsid   integer not null references filestore (fs_id),
  org_name   varchar(255) not null,
  org_date   timestamp not null default localtimestamp
);
create index docoriginals_doc on docoriginals (org_docid, org_num);
