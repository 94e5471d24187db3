-- State algorithms: the states and groups (pndstates) and the slots that place
-- them into the groups of an algorithm (pndstgroups). Every row carries its
-- use, 1 penal decrees or 2 services, and the two uses never mix. An algorithm
-- is a classifier value (class 3000002 for use 1, 102 for use 2); its key is
-- the algorithm number the slots hold.
--
-- Both tables take their ids from the one sequence; a group's id is drawn
-- before its row is written, so that its header slot can name it.

create sequence gen_pndstates_id start with 100;

create table pndstates (
  pndst_id     integer primary key default nextval('gen_pndstates_id'),
  pndst_txt    text not null default '',
  pndst_color  integer check (pndst_color between 0 and 9),   -- states: colour index; groups: null
  pndst_icon   integer,
  pndst_grpfl  integer not null default 0 check (pndst_grpfl in (0, 1)),   -- 0 state, 1 group
  -- 0 is kept for the two states the host's state component writes on its own
  -- (manual change, annulment): no algorithm and no editor list ever holds them.
  pndst_use    integer not null check (pndst_use in (0, 1, 2)),
  pndst_uri    text,                                           -- states: status code towards a service
  -- the slots name a row together with their use, so a slot can only hold a
  -- state or group of its own use
  unique (pndst_id, pndst_use)
);
create index pndstates_use on pndstates (pndst_use, pndst_grpfl);

-- The reserved states, by the fixed ids the host's state component gives.
insert into pndstates (pndst_id, pndst_txt, pndst_color, pndst_icon, pndst_grpfl, pndst_use) values
  (1, 'Ръчна промяна на състоянието', 0, 0, 0, 0),
  (2, 'Анулирано', 1, 0, 0, 0);

-- One row per slot. Group n has its header slot n*100, which holds the
-- group's own pndstates row, and up to 99 state slots n*100+1 .. n*100+99;
-- (n+1)*100 already belongs to the next group.
create table pndstgroups (
  pndstgr_id         integer primary key default nextval('gen_pndstates_id'),
  pndstgr_stid       integer not null,
  pndstgr_groupnum   integer not null check (pndstgr_groupnum > 0),
  pndstgr_stnum      integer not null,
  -- state slots: -1 not chosen yet, 999999 end state, otherwise a group
  -- number of the same algorithm and use; header slots: null
  pndstgr_nextstgrp  integer check (pndstgr_nextstgrp = -1 or pndstgr_nextstgrp > 0),
  -- algorithm 0 stands for "no decree type chosen" and has no classifier value
  pndstgr_algid      integer not null check (pndstgr_algid > 0),
  pndstgr_use        integer not null check (pndstgr_use in (1, 2)),
  pndstgr_actionid   integer,            -- null reads as 0, no action
  pndstgr_spuid      integer,            -- service_path.sp_uid; null or 0 none
  foreign key (pndstgr_stid, pndstgr_use) references pndstates (pndst_id, pndst_use),
  -- a slot is the triple algorithm, use and slot number
  unique (pndstgr_algid, pndstgr_use, pndstgr_stnum),
  check (pndstgr_stnum between pndstgr_groupnum * 100 and pndstgr_groupnum * 100 + 99)
);
create index pndstgroups_group on pndstgroups (pndstgr_algid, pndstgr_use, pndstgr_groupnum);
create index pndstgroups_next on pndstgroups (pndstgr_algid, pndstgr_use, pndstgr_nextstgrp);
create index pndstgroups_stid on pndstgroups (pndstgr_stid);
