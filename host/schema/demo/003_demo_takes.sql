-- Kinds of receivables the demonstration decrees and fine tickets raise.
insert into tk_kinds (tkk_id, tkk_name, tkk_active) values
  (1, 'Глоби по наказателни постановления', true),
  (2, 'Глоби с фиш', true),
  (3, 'Глоби с фиш за МПС', true),
  (4, 'Имуществени санкции', true),
  (5, 'Глоби по отменени наредби', false);
select setval('gen_tk_kinds_id', 100);
