-- The steps of a service's path: step number and the task it gives. A slot of
-- a services' state algorithm may name a step (pndstgroups.pndstgr_spuid).
create sequence gen_service_path_id;
create table service_path (
  sp_uid       integer primary key default nextval('gen_service_path_id'),
  sp_service   integer references services(service_id) on delete cascade,
  sp_step_num  integer not null default 0,
  sp_dest_num  integer not null default 0
);
create index service_path_service on service_path (sp_service);
