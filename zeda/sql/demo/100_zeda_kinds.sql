-- ZEDA's demonstration classifiers: the document types, the act writers' organisations, the basic state
-- algorithm of decrees and the ordinances, each with its registration
-- parameters. A database whose demonstration data came before these files
-- holds them already: nothing is added twice.

-- Document types of the acts, decrees, constatation documents and fine tickets.
insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii)
select v.cid, v.key, v.txt, v.dii from (values
  (21000000, 1, 'АУАН', 'regind=1;service=0;linked=0'),
  (21000000, 2, 'АУАН по Закона за туризма', 'regind=1;service=0;linked=0'),
  (3000000, 1, 'Наказателно постановление', 'regind=2;service=0;linked=1'),
  (3000000, 2, 'Наказателно постановление - повторно', 'regind=2;service=0;linked=1'),
  (20000000, 1, 'Констативен протокол за проверка', 'regind=3;service=0;linked=0'),
  (25000000, 1, 'Фиш за глоба', 'regind=4;service=0;linked=0'),
  (26000000, 1, 'Фиш за глоба - МПС', 'regind=4;service=0;linked=0')
) v(cid, key, txt, dii)
where not exists (select 1 from fclfvalues f where f.fcval_cid = v.cid and f.fcval_key = v.key);

-- Ordinances (108), organisations of act writers and the basic state algorithm of decrees.
insert into fclfvalues(fcval_cid, fcval_key, fcval_text)
select v.cid, v.key, v.txt from (values
  (108, 1, 'Наредба за обществения ред на територията на Столична община'),
  (108, 2, 'Наредба за управление на отпадъците'),
  (108, 3, 'Наредба за търговската дейност'),
  (108, 4, 'Наредба за поддържане и опазване на чистотата'),
  (108, 5, 'Закон за туризма'),
  (3000001, 1, 'Столичен инспекторат'),
  (3000001, 2, 'Столична дирекция на вътрешните работи'),
  (3000002, 1, 'Основен алгоритъм')
) v(cid, key, txt)
where not exists (select 1 from fclfvalues f where f.fcval_cid = v.cid and f.fcval_key = v.key);
