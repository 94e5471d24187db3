-- What the control report counts hangs on: one row per day, ordinance,
-- employee, district and object kind met in the control records, the
-- constatation documents, the acts and the fine tickets. A missing kind is -1;
-- fine tickets carry no kind and always read -1.

create view usernaredbadates as
  select date_trunc('day', zc_date) as vdate, zc_naredbaid as vnaredba, zc_resid as vcreator,
         zc_subdevid as vsubd, coalesce(zc_objkind, -1) as vobjkind
    from zedacontrol
  union
  select date_trunc('day', cntd_datetime), cntd_naredba, cntd_creator, cntd_subdevid, coalesce(cntd_objkind, -1)
    from constationdocs
  union
  select date_trunc('day', actd_datetime), actd_naredba, actd_creatorid, actd_rajonid, coalesce(actd_objkind, -1)
    from actdoc
  union
  select date_trunc('day', fd_date), fd_naredba, fd_creator, fd_subdevid, -1
    from fishdoc;

-- The report joins each source to the relation on the employee, the
-- ordinance and the day.
create index zedacontrol_report on zedacontrol (zc_resid, zc_naredbaid, date_trunc('day', zc_date));
create index constationdocs_report on constationdocs (cntd_creator, cntd_naredba, date_trunc('day', cntd_datetime));
create index actdoc_report on actdoc (actd_creatorid, actd_naredba, date_trunc('day', actd_datetime));
create index fishdoc_report on fishdoc (fd_creator, fd_naredba, date_trunc('day', fd_date));
