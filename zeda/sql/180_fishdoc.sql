-- Fine tickets ("Глоби с фиш", document kinds 25 and 26 - the second with the
-- vehicle's data). The key is the id of the ticket's host document; the row is
-- written by the ticket form in the transaction that registers the document.
-- The fine is kept in leva with its stotinki.

create table fishdoc (
  fd_id            integer primary key references documents(doc_id),
  fd_type          integer,              -- fclfvalues of class 25000000 or 26000000
  fd_violplaceid   integer,              -- addresses.adr_id: place of the violation
  fd_globa         numeric(12,2) not null default 0,
  fd_regdate       timestamp,            -- registered (workstation clock)
  fd_naredba       integer,              -- violated ordinance: fclfvalues of class 108
  fd_reason        integer,              -- ordinance the fine is based on: fclfvalues of class 108
  fd_wrong         integer not null default 0,   -- 1 registered as wrong or incomplete
  fd_date          timestamp,            -- date of the ticket with the time of the check
  fd_creator       integer,              -- resolutors_nom.res_id
  fd_creatorpos    integer,              -- positions.pst_id
  fd_checkobj      text,                 -- checked person: name
  fd_checkobjegn   text,                 -- checked person: EGN
  fd_checkobjaddr  text,                 -- checked person: address
  fd_subdevid      integer,              -- subdev.sd_id
  fd_mps_kind      text,                 -- vehicle: kind
  fd_mps_marka     text,                 -- vehicle: make
  fd_mps_model     text,                 -- vehicle: model
  fd_mps_regnum    text,                 -- vehicle: registration number
  fd_violdesc      text,                 -- description of the violation
  fd_anul          text,                 -- 'T' once annulled
  fd_anulreason    text,
  fd_tkgendate     timestamp,            -- last receivable generated; null none
  fd_checkobjid    integer               -- coresp.cor_id of the checked person
);
create index fishdoc_type on fishdoc (fd_type);
create index fishdoc_date on fishdoc (fd_date);
