-- The projects register (document kind 15): one row per project, keyed by
-- its host document. Type, financing and status are values of the plug's
-- lists 0, 1 and 2 (classes 15000000 .. 15000002); the stages are values of
-- class 15000003, each linked to its project type by fcval_master.

create table pelvane (
  plv_id             integer primary key references documents(doc_id) on delete cascade,
  plv_type           integer,              -- project type (list 0)
  plv_name           text,
  plv_inpuser        integer,              -- the employee who registered it
  plv_inpdate        timestamp,            -- the database's time of the registration
  plv_signature      varchar(250),         -- contract number
  plv_dtstart        timestamp,
  plv_dtapplay       timestamp,            -- deadline for the application
  plv_finance        integer,              -- kind of financing (list 1)
  plv_statusid       integer,              -- status (list 2)
  plv_program        varchar(500),
  plv_executor       varchar(500),
  plv_place          varchar(500),
  plv_etaps          varchar(2000),        -- stage value ids, comma separated ("3,7")
  plv_purpose        text,
  plv_results        text,
  plv_consultant     integer,              -- a correspondent (coresp)
  plv_handingnbr     varchar(100),         -- filing number
  plv_handingdate    timestamp,
  plv_wantedprice    numeric(12,2),
  plv_signaturedate  timestamp,            -- date of the contract
  plv_approvedprice  numeric(12,2),
  plv_empl           varchar(2000)         -- the team: employee ids after a blank (" 3,5,7")
);
create index pelvane_type on pelvane(plv_type);
