-- Constatation protocols drawn up on tourist objects (document kind 13). The
-- key is the protocol's host document. The object and its holder are kept as
-- found at the inspection (the tts_obj* and tts_user* copies), apart from the
-- current rows of the register. The last three columns are the send log of the
-- hand-overs to the outside register program.

create table totessaro (
  tts_id                  integer primary key references documents(doc_id) on delete cascade,
  tts_type                integer,          -- fclfvalues of class 13000000
  tts_protdate            timestamp,
  tts_objid               integer,          -- vnobjects.vnobj_id
  tts_addressid           integer,          -- addresses.adr_id, the address as found
  tts_objvardaid          integer,          -- the object's id in the outside register
  tts_objowner            integer,

  -- the inspection
  tts_audit_subject       text,
  tts_audit_subjtype      integer,          -- class 13000006
  tts_start_time          timestamp,
  tts_author_id           integer,          -- resolutors_nom.res_id
  tts_witness1_id         integer,
  tts_witness2_id         integer,
  tts_representative      varchar(250),
  tts_reprquality         integer,          -- class 13000007
  tts_checkfailreason     integer,          -- class 13000008
  tts_closedoncheck       char(1),

  -- findings
  tts_statut              integer,          -- class 13000005
  tts_category_doc        varchar(100),     -- certificate number
  tts_category_date       timestamp,
  tts_is_working          char(1),
  tts_constructiontype    integer,          -- class 13000001
  tts_buildingtype        integer,          -- class 13000002
  tts_capacity_outdoor    integer,
  tts_capacity_indoor     integer,
  tts_wc_count            integer,
  tts_has_wc              char(1),
  tts_rooms               integer,
  tts_beds                integer,
  tts_has_sink            char(1),
  tts_has_sign            char(1),
  tts_seasonal            integer,          -- class 13000003
  tts_servicetype         integer,          -- class 13000004
  tts_personnel_clothing  varchar(250),
  tts_provided_docs       text,             -- ticked ids, a comma list
  tts_provided_otherdocs  text,
  tts_other_findings      text,
  tts_nonconformities     text,
  tts_docs                text,             -- required documents, ticked ids
  tts_other_docs          text,
  tts_deadline            timestamp,
  tts_prescrfullfilled    char(1),
  tts_taxsecpart          char(1),

  -- the object as found
  tts_objtype             integer,          -- class 17000001
  tts_objname             varchar(250),
  tts_objcity             varchar(100),
  tts_objaddress          varchar(250),
  tts_objphone            varchar(50),
  tts_objmobphone         varchar(50),
  tts_objemail            varchar(100),
  tts_objupravitel        varchar(250),
  tts_objcategory         integer,          -- class 17000003
  tts_objrajon            integer,          -- zone_nom.zn_id
  tts_obj56zut            char(1),
  tts_objgpslat           varchar(30),
  tts_objgpslong          varchar(30),

  -- the holder as found
  tts_username            varchar(250),
  tts_usercity            varchar(100),
  tts_useraddress         varchar(250),
  tts_userphone           varchar(50),
  tts_usermobphone        varchar(50),
  tts_useremail           varchar(100),
  tts_usereik             varchar(20),
  tts_userupravitel       varchar(250),
  tts_userrajon           integer,          -- zone_nom.zn_id

  -- send log
  tts_sendvardadate       timestamp,
  tts_sendvardares        integer,
  tts_sendvardahist       text
);
create index totessaro_objid on totessaro(tts_objid);
