-- Further host tables the plug-ins read: kinds of checked objects, the host's
-- services (with the state algorithm a service follows), the host's registers
-- of documents and its system texts.
create sequence gen_objectkind_nom_id;
create table objectkind_nom (
  objk_id    integer primary key default nextval('gen_objectkind_nom_id'),
  objk_text  vc200 not null
);

create sequence gen_services_id;
create table services (
  service_id        integer primary key default nextval('gen_services_id'),
  service_txt       vc200 not null default '',
  service_statealg  integer not null default 0   -- fcval_key of class 102
);

-- Documents listed in a register of the host (register 10: the buyer profile;
-- rd_flag 1 shown, 2 hidden).
create table registersdocs (
  rd_docid  integer not null references documents(doc_id) on delete cascade,
  rd_regid  integer not null,
  rd_flag   integer not null default 1,
  primary key (rd_docid, rd_regid)
);

-- Texts of the installation (102: the base of the public buyer-profile address).
create table system_strings (
  sys_id   integer primary key,
  sys_str  text
);

-- A document's public id (procurement), filled when the document is registered.
alter table documents alter column doc_guid set default md5(random()::text || clock_timestamp()::text);
