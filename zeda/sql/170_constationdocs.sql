-- Constatation documents ("констативен протокол", document kind 20).
-- The key is the id of the document's host document; the row is written by
-- the constatation form right after the registration, in the same transaction.
-- Text columns are at least as wide as the edits that fill them.

create table constationdocs (
  cntd_id                  integer primary key references documents(doc_id),
  cntd_type                integer,              -- fclfvalues of class 20000000
  cntd_objaddressid        integer,              -- addresses.adr_id of the check
  cntd_wrong               integer not null default 0,   -- 1 registered as wrong or incomplete
  cntd_datetime            timestamp,            -- date of the document with the time of the check
  cntd_creator             integer,              -- resolutors_nom.res_id
  cntd_creatotpos          integer,              -- positions.pst_id
  cntd_checkobj            varchar(250),         -- checked object or firm
  cntd_checkobjeik         varchar(20),          -- its EIK or EGN
  cntd_comment             text,
  cntd_witn1name           varchar(100),
  cntd_witn1egn            varchar(20),
  cntd_witn1pos            varchar(250),
  cntd_witn2name           varchar(100),
  cntd_witn2egn            varchar(20),
  cntd_witn2pos            varchar(250),
  cntd_firmwitn1name       varchar(100),
  cntd_firmwitn1egn        varchar(20),
  cntd_firmwitn1pos        varchar(250),
  cntd_firmwitn2name       varchar(100),
  cntd_firmwitn2egn        varchar(20),
  cntd_firmwitn2pos        varchar(250),
  cntd_naredba             integer,              -- fclfvalues of class 108
  cntd_subdevid            integer,              -- subdev.sd_id
  cntd_carnumber           varchar(50),          -- vehicle registration number

  -- prescription and data of the check
  cntd_checkreason         integer,              -- fclfvalues of class 20000001
  cntd_checkconstation     text,                 -- findings
  cntd_prescibtion         text,                 -- prescription given
  cntd_prescribtionterm    timestamp,
  cntd_prescribtionunterm  varchar(1),           -- 'T' no term, 'F' otherwise
  cntd_prescribtionok      timestamp,            -- null while not fulfilled
  cntd_status              integer,              -- fclfvalues of class 20000002
  cntd_problemtype         integer,              -- fclfvalues of class 20000003
  cntd_objkind             integer,              -- objectkind_nom.objk_id

  -- follow-up papers
  cntd_invnumber           varchar(100),
  cntd_invdate             timestamp,
  cntd_invsend             varchar(1),           -- 'T' sent, 'F' otherwise
  cntd_objectionnumber     varchar(100),
  cntd_objectiondate       timestamp,
  cntd_objectorname        varchar(250),
  cntd_explannumber        varchar(100),
  cntd_explandate          timestamp,
  cntd_explanatorname      varchar(250),

  cntd_anul                varchar(1),           -- 'T' once annulled
  cntd_anulreason          text,
  cntd_actid               integer,              -- documents.doc_id of the act drawn up from it; 0 or null none
  cntd_checkobjid          integer not null default 0    -- coresp.cor_id of the checked object, 0 none
);
