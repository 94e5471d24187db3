-- The plugs the host knows, and the users allowed to change document states
-- of a plug (pl_UAllow: ids separated by commas; empty = everybody). Each
-- plug-in's own SQL inserts the rows of its plugs.
create table plugins (
  pl_id      integer primary key,
  pl_name    vc200,
  pl_uallow  text not null default ''
);

alter table plugrights add column pr_canview char(1) not null default 'T';
