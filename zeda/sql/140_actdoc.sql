-- Acts establishing an administrative violation ("АУАН", document kind 21).
-- The key is the id of the act's host document; the row is written by the act
-- form right after the registration, in the same transaction.

create table actdoc (
  actd_id              integer primary key references documents(doc_id),
  actd_type            integer,              -- fclfvalues of class 21000000
  actd_datetime        timestamp,
  actd_creator         varchar(250),         -- as typed: the author may be no employee
  actd_creatorid       integer,              -- resolutors_nom.res_id, null for a typed author
  actd_creatorpos      integer,              -- positions.pst_id
  actd_addressid       integer,              -- addresses.adr_id
  actd_percorid        integer not null default 0,   -- coresp.cor_id, 0 none
  actd_corname         varchar(250),         -- the offender's name, for the search
  actd_naredba         integer,              -- fclfvalues of class 108
  actd_wrong           integer not null default 0,   -- 1 registered as wrong or incomplete
  actd_rajonid         integer,              -- subdev.sd_id
  actd_objkind         integer,              -- objectkind_nom.objk_id
  actd_rejectreason    text,                 -- null while in force

  actd_firstwitnname   varchar(100),
  actd_firstwitnwork   varchar(250),
  actd_firstwitnpost   varchar(100),
  actd_firstwitnegn    varchar(20),
  actd_secwitnname     varchar(100),
  actd_secwitnwork     varchar(250),
  actd_secwitnpost     varchar(100),
  actd_secwitnegn      varchar(20),
  actd_perwork         varchar(250),
  actd_perpost         varchar(250),
  actd_frepresentiv    varchar(250),
  actd_commitdate      timestamp,
  actd_violationdescr  text,
  actd_objectionnote   text,
  actd_damages         text,
  actd_evidence        text,
  actd_arrestedgoods   text,
  actd_carnumber       varchar(50),
  actd_docladnumber    varchar(100),

  -- follow-up papers
  actd_servnum         varchar(100),
  actd_servdata        timestamp,
  actd_servrajon       varchar(250),
  actd_explainnumber   varchar(100),
  actd_expalindate     timestamp,
  actd_explaincor      varchar(250),
  actd_objectionnum    varchar(100),
  actd_objectiondate   timestamp,
  actd_objectioncor    varchar(250),
  actd_pdnumber        varchar(100),
  actd_pddate          timestamp,
  actd_pdrajonid       integer,              -- rajons.rj_id
  actd_pdreqnum        varchar(100),
  actd_pdreqdate       timestamp,
  actd_pdreqrajonid    integer               -- subdev.sd_id
);
