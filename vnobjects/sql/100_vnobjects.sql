-- The tourist-object register (document kind 17): the objects, the links to
-- their holders (correspondents of the host) and the register's documents.
-- Tessaro writes the objects and the links as well.

create sequence gen_vnobj_id;
create table vnobjects (
  vnobj_id            integer primary key default nextval('gen_vnobj_id'),
  vnobj_name          varchar(250) not null default '',
  vnobj_clearname     varchar(250),         -- the name's search form (AClearStr)
  vnobj_city          varchar(100),
  vnobj_address       varchar(250),
  vnobj_phone         varchar(50),
  vnobj_gsm           varchar(50),
  vnobj_email         varchar(100),
  vnobj_mol           varchar(250),         -- the manager
  vnobj_comment       text,
  vnobj_type          integer,              -- fclfvalues of class 17000001
  vnobj_categ         integer,              -- fclfvalues of class 17000003
  vnobj_zone          integer,              -- zone_nom.zn_id
  vnobj_statnum       varchar(48),
  vnobj_udnum         varchar(48),          -- certificate number
  vnobj_currstatut    integer,              -- fclfvalues of class 13000005
  vnobj_article56     char(1),              -- 'T' / 'F'
  vnobj_categorized   char(1),
  vnobj_signtaken     char(1),
  vnobj_gpslat        varchar(30),
  vnobj_gpslong       varchar(30),
  vnobj_kzpletter     varchar(250),
  vnobj_categdoc      varchar(250),
  vnobj_categdocdate  timestamp,
  vnobj_capacity      integer,
  vnobj_addressid     integer,              -- addresses.adr_id
  vnobj_vardaid       integer               -- the object's id in the outside register
);
create index vnobjects_clearname on vnobjects(vnobj_clearname);
create index vnobjects_vardaid on vnobjects(vnobj_vardaid);

-- Holder links. The object form keeps one holder per object.
create sequence gen_vnocorsrelation_id;
create table vnocorsrelation (
  vnocr_id        integer primary key default nextval('gen_vnocorsrelation_id'),
  vnocr_vnoid     integer not null references vnobjects(vnobj_id) on delete cascade,
  vnocr_corid     integer not null references coresp(cor_id),
  vnocr_relation  integer,                  -- fclfvalues of class 17000002
  vnocr_comment   text,
  vnocr_default   char(1)
);
create index vnocorsrelation_vnoid on vnocorsrelation(vnocr_vnoid);
create index vnocorsrelation_corid on vnocorsrelation(vnocr_corid);

-- Documents of the register (declaration reports, applications for
-- categorisation): the host document, its type, its object and the send log of
-- its hand-overs to the outside register program.
create table vnodocs (
  vnod_id             integer primary key references documents(doc_id) on delete cascade,
  vnod_type           integer,              -- fclfvalues of class 17000000
  vnod_objid          integer references vnobjects(vnobj_id),
  vnod_sendvardadate  timestamp,            -- the last hand-over
  vnod_sendvardares   integer,              -- its result code
  vnod_sendvardahist  text                  -- one line per hand-over: time;code CR LF
);
create index vnodocs_objid on vnodocs(vnod_objid);
