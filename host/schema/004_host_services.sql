-- Tables of the host services that the context and the plug runtime stand in for.

-- The settings store: numbered text values and streams under a numeric key.
create table hsettings (
  hsid     integer not null,
  hs_num   integer not null,
  hs_text  text,
  hs_bin   bytea,
  primary key (hsid, hs_num)
);

-- Rights per plug: which employee (or which user class, employee 0) may edit
-- and register documents of a plug. No row for the plug: everyone may.
create table plugrights (
  pr_plugid    integer not null,
  pr_resid     integer not null default 0,
  pr_class     integer not null default 0,
  pr_canedit   char(1) not null default 'T',
  pr_canreg    char(1) not null default 'T',
  primary key (pr_plugid, pr_resid, pr_class)
);

-- The host's operation log.
create sequence gen_hq_oplog_id;
create table hq_oplog (
  ol_id      integer primary key default nextval('gen_hq_oplog_id'),
  ol_docid   integer,
  ol_ctrlid  integer,
  ol_text    text,
  ol_user    integer,
  ol_date    timestamp not null default localtimestamp
);
create index hq_oplog_doc on hq_oplog(ol_docid);

-- Tasks and resolutions on documents (information tasks, first resolutions).
create sequence gen_hq_tasks_id;
create table hq_tasks (
  tsk_id       integer primary key default nextval('gen_hq_tasks_id'),
  tsk_docid    integer references documents(doc_id) on delete cascade,
  tsk_parent   integer not null default 0,
  tsk_resid    integer,               -- the employee the task is for
  tsk_fromres  integer,               -- the employee who gave it
  tsk_term     timestamp,
  tsk_text     text,
  tsk_note     text,
  tsk_needans  char(1) not null default 'F',
  tsk_info     char(1) not null default 'F',
  tsk_date     timestamp not null default localtimestamp
);
create index hq_tasks_doc on hq_tasks(tsk_docid);

-- Services of the host started for a document.
create table hq_docservices (
  ds_docid    integer not null references documents(doc_id) on delete cascade,
  ds_service  integer not null,
  ds_user     integer,
  ds_date     timestamp not null default localtimestamp,
  primary key (ds_docid, ds_service)
);

-- The search-hit table of the document search is a temporary table of each
-- connection (the database manager creates it); nothing here.
