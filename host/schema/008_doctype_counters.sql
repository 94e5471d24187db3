-- Document-type counters of the host: a running number per row, taken and
-- advanced by whoever numbers documents of that kind. A file of its own, so
-- that a database made before the counters gets them on its next upgrade.
create table if not exists doctype_nom (
  doct_id          integer primary key,
  doct_text        vc200 not null default '',
  doct_currnumber  integer not null default 1
);
