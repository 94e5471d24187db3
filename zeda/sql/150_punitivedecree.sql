-- Penal decrees ("НП", document kind 3). The key is the id of the decree's
-- host document; the row is written by the decree form in the transaction
-- that registers the document. Empty dates are NULL.

create table punitivedecree (
  pdec_id              integer primary key references documents(doc_id),
  pdec_autorid         integer,              -- resolutors_nom.res_id
  pdec_datemake        timestamp,            -- date the decree was made
  pdec_type            integer,              -- fclfvalues of class 3000000
  pdec_order           varchar(50),          -- number and date of the order it is issued on
  pdec_actnumber       varchar(50),
  pdec_actdate         timestamp,
  pdec_actwriter       varchar(250),
  pdec_awpost          varchar(250),
  pdec_awwork          integer,              -- fclfvalues of class 3000001
  pdec_actperid        integer not null default 0,   -- coresp.cor_id named in the act, 0 none
  pdec_firstwitnname   varchar(250),
  pdec_firstwitnegn    varchar(14),
  pdec_secwitnname     varchar(99),
  pdec_secwitnegn      varchar(14),
  pdec_violdescr       varchar(8190),
  pdec_violation       varchar(250),
  pdec_reason          text,
  pdec_personid        integer not null default 0,   -- coresp.cor_id the decree is issued against
  pdec_invitedate      timestamp,            -- payment due date
  pdec_comment         varchar(600),
  pdec_faildescr       varchar(250),         -- why the decree could not be served
  pdec_paysum          numeric(12,2) not null default 0,
  pdec_payinfo         text,
  pdec_paydate         timestamp,
  pdec_tkgendate       timestamp,            -- receivable generated; null none
  pdec_dtreceived      timestamp,            -- notice received; null not received
  pdec_court           varchar(50),          -- null or empty: no court case
  pdec_cdelo           varchar(50),
  pdec_cdate           timestamp,
  pdec_cprice          numeric(12,2),
  pdec_ccomm           varchar(200),
  pdec_adtdocid        integer,              -- letter to the revenue agency: its document
  pdec_adtdocidtxt     varchar(100),
  pdec_adtdate         timestamp
);
create index punitivedecree_person on punitivedecree (pdec_personid);
create index punitivedecree_type on punitivedecree (pdec_type);
