-- Pelvane's demonstration document type with its registration parameters. A database
-- whose demonstration data came before this file holds them already: nothing
-- is added twice.

insert into fclfvalues(fcval_cid, fcval_key, fcval_text, fcval_dii)
select v.cid, v.key, v.txt, v.dii from (values
  (15000000, 1, 'Проект по оперативна програма', 'regind=8;service=0;linked=0')
) v(cid, key, txt, dii)
where not exists (select 1 from fclfvalues f where f.fcval_cid = v.cid and f.fcval_key = v.key);
