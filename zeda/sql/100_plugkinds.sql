-- ZEDA's document kinds and registers as the host lists them, with the plug
-- ids its forms register under, and its plugs. A database that already holds
-- the rows takes this file's values.
insert into hq_plugkinds (pk_regname, pk_library, pk_plugid, pk_caption, pk_register, pk_version, pk_order, pk_doctext) values
  ('ZEDAActDoc',      'libzeda.so', 21, 'АУАН',                                'F', 'Ver_1.1', 10, 'АУАН'),
  ('ZEDAConstDoc',    'libzeda.so', 20, 'Констативни протоколи',               'F', 'Ver_1.1', 20, 'Констативен документ'),
  ('PUNITIVEDECREE',  'libzeda.so',  3, 'Наказателни постановления',           'F', 'Ver_1.5', 30, 'НП'),
  ('ZEDAFishDoc',     'libzeda.so', 25, 'Глоби с фиш',                         'F', 'Ver_1.1', 40, 'Фиш'),
  ('ZEDAFishMoveDoc', 'libzeda.so', 26, 'Глоби с фиш (ОД)',                    'F', 'Ver_1.1', 50, 'Фиш'),
  ('ZEDAControl',     'libzeda.so', 22, 'Контролно санкционна дейност',        'T', 'Ver_1.1', 60, 'Контрол'),
  ('ZEDABlanks',      'libzeda.so', null, 'Регистър Бланки',                   'T', 'Ver_1.1', 70, null),
  ('ZEDAVoucher',     'libzeda.so', null, 'Регистър квитанции',                'T', 'Ver_1.1', 80, null)
on conflict (pk_regname) do update set
  pk_library = excluded.pk_library, pk_plugid = excluded.pk_plugid, pk_caption = excluded.pk_caption,
  pk_register = excluded.pk_register, pk_version = excluded.pk_version, pk_order = excluded.pk_order,
  pk_doctext = excluded.pk_doctext;

insert into plugins (pl_id, pl_name) values
  (3, 'Наказателни постановления'), (20, 'Констативни документи'), (21, 'Актове'),
  (22, 'Контрол и санкции'), (25, 'Фишове'), (26, 'Фишове с МПС')
on conflict (pl_id) do nothing;
