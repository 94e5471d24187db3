-- The receivables product (Ревента) and the cash desk (Калвера), kept by the
-- host in tables of its own: the kinds of receivables, one receivable per
-- generation for a document, and the payments the cash desk took.

-- Kinds of receivables: a classifier the administrator edits. An inactive
-- kind keeps its row (receivables still name it) but is no longer offered.
create sequence gen_tk_kinds_id;
create table tk_kinds (
  tkk_id      integer primary key default nextval('gen_tk_kinds_id'),
  tkk_name    varchar(150) not null check (btrim(tkk_name) <> ''),
  tkk_active  boolean not null default true
);
create unique index tk_kinds_name on tk_kinds (upper(btrim(tkk_name)));

-- One row per generation, with the values the generating form gave. A
-- document's live receivable is its latest one that is not annulled.
create sequence gen_tk_receivables_id;
create table tk_receivables (
  tkr_id          integer primary key default nextval('gen_tk_receivables_id'),
  tkr_docid       integer not null references documents(doc_id) on delete cascade,
  tkr_kind        integer not null references tk_kinds(tkk_id),
  tkr_kindtext    text,                 -- the document type's text
  tkr_docnumber   text,
  tkr_regdate     timestamp,
  tkr_about       text,
  tkr_price       numeric(12,2) not null check (tkr_price > 0),
  tkr_duedate     timestamp,
  tkr_flag1       integer not null default 0,
  tkr_flag2       integer not null default 0,
  tkr_comment     text,
  tkr_actdate     timestamp,
  tkr_actnumber   text,
  tkr_corid       integer not null default 0,   -- the person who owes (coresp), 0 = none given
  tkr_user        integer,                      -- the employee whose form generated it
  tkr_created     timestamp not null default localtimestamp,
  tkr_forceddate  timestamp,                    -- date of entry into force, when changed
  tkr_anul        boolean not null default false,
  tkr_anulreason  text,
  tkr_anuldate    timestamp,
  check (not tkr_anul or (btrim(coalesce(tkr_anulreason, '')) <> '' and tkr_anuldate is not null))
);
create index tk_receivables_doc on tk_receivables (tkr_docid, tkr_id);
create index tk_receivables_cor on tk_receivables (tkr_corid);

-- Payments taken at the cash desk. A reversal is a row of its own with the
-- negative amount of the payment it reverses; a payment is reversed once.
create sequence gen_tk_payments_id;
create table tk_payments (
  tkp_id          integer primary key default nextval('gen_tk_payments_id'),
  tkp_take        integer not null references tk_receivables(tkr_id) on delete cascade,
  tkp_doctext     varchar(50) not null check (btrim(tkp_doctext) <> ''),
  tkp_date        timestamp not null,
  tkp_amount      numeric(12,2) not null,
  tkp_reversalof  integer unique references tk_payments(tkp_id),
  tkp_user        integer,
  tkp_created     timestamp not null default localtimestamp,
  check ((tkp_reversalof is null and tkp_amount > 0) or (tkp_reversalof is not null and tkp_amount < 0))
);
create index tk_payments_take on tk_payments (tkp_take, tkp_id);

-- The products are connected in a new installation ('T'); 'F' disconnects them.
insert into system_strings (sys_id, sys_str) values (200, 'T');
