-- The plugs the host knows, and the users allowed to change document states
-- of a plug (pl_UAllow: ids separated by commas; empty = everybody).
create table plugins (
  pl_id      integer primary key,
  pl_name    vc200,
  pl_uallow  text not null default ''
);
insert into plugins(pl_id, pl_name) values
  (3, 'Наказателни постановления'), (13, 'Констативни протоколи'), (14, 'Обществени поръчки'),
  (15, 'Проекти'), (17, 'Документи на туристически обекти'), (20, 'Констативни документи'),
  (21, 'Актове'), (22, 'Контрол и санкции'), (25, 'Фишове'), (26, 'Фишове с МПС');

alter table plugrights add column pr_canview char(1) not null default 'T';
