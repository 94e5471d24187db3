-- Demonstration data of the blank-form and receipt-book registers: a few kinds
-- of each use, two hand-outs with one return, and the movements of two
-- sectors, so that both registers and their reports show something.

insert into zedablanktypes(zbt_id, zbt_name, zbt_prefix, zbt_numlength, zbt_checkgiventosubdev, zbt_usetype, zbt_blankprice) values
  (1, 'Бланка АУАН', 'АБ', 7, 'F', null, 0),
  (2, 'Фиш за глоба', 'Ф', 6, 'T', null, 0),
  (3, 'Констативен протокол', 'КП', 5, 'F', null, 0),
  (11, 'Квитанционна книжка (50 л.)', '', 0, 'F', 2, 2.50),
  (12, 'Квитанционна книжка (100 л.)', '', 0, 'F', 2, 4.00)
on conflict (zbt_id) do nothing;

insert into zedablanks(zb_blanktype, zb_blankyear, zb_number, zb_textnumber, zb_givendate, zb_givensubdev,
                       zb_giventoperson, zb_givenbyperson, zb_group, zb_returneddate, zb_returnedtoperson, zb_returnedbyperson)
select 1, extract(year from current_date)::int, n, 'АБ' || lpad(n::text, 7, '0'), current_date - 10, 2, 6, 1, g,
       case when n <= 5 then current_date - 2 end, case when n <= 5 then 1 end, case when n <= 5 then 6 end
from generate_series(1, 20) n, (select nextval('gen_zedablanks_group') g) s;

insert into zedablanks(zb_blanktype, zb_blankyear, zb_number, zb_textnumber, zb_givendate, zb_givensubdev,
                       zb_giventoperson, zb_givenbyperson, zb_group)
select 2, extract(year from current_date)::int, n, 'Ф' || lpad(n::text, 6, '0'), current_date - 5, 3, 8, 1, g
from generate_series(101, 110) n, (select nextval('gen_zedablanks_group') g) s;

insert into zedavouchers(zv_actiontype, zv_regdate, zv_personid, zv_subdev, zv_subdevperson, zv_outcomesum, zv_incomesum,
                         zv_blanktype, zv_singleprice, zv_startnumber, zv_endnumber, zv_vouchercount, zv_voucheryear,
                         zv_docdate, zv_docnum) values
  (2, current_date - 40, 1, 2, 6, 100.00, 0, null, null, null, null, null, null, null, null),
  (1, current_date - 20, 1, 2, 6, 25.00, 0, 11, 2.50, '101', '110', 10, extract(year from current_date)::int, null, null),
  (0, current_date - 5, 1, 2, 6, 0, 30.00, null, null, null, null, null, null, current_date - 6, '1045'),
  (1, current_date - 15, 2, 3, 8, 40.00, 0, 12, 4.00, '1', '10', 10, extract(year from current_date)::int, null, null),
  (0, current_date - 3, 2, 3, 8, 0, 12.00, null, null, null, null, null, null, current_date - 3, '2210');

-- A few days of control records, so that the register's day list and its
-- report show something.
insert into zedacontrol(zc_date, zc_resid, zc_subdevid, zc_objkind, zc_naredbaid, zc_kvitcount, zc_kvitsum)
select current_date - d, r.res, r.sd, case when d % 2 = 0 then (select min(objk_id) from objectkind_nom) else -1 end,
       (select fcval_id from fclfvalues where fcval_cid = 108 and fcval_key = 1 + d % 3), 2 + d, 20 * (2 + d)
from generate_series(0, 4) d, (values (4, 1), (5, 1), (6, 2), (8, 3)) r(res, sd)
where exists (select 1 from fclfvalues where fcval_cid = 108 and fcval_key = 1 + d % 3);
