-- Print templates of the host: an HTML text with fields in braces that the
-- composition fills from the document ({doc_idtxt}, {doc_dtzav}, {doc_about},
-- {doc_kind}, {correspondents}, {user}, {today}). tpl_plugid null = for every
-- kind.
create sequence gen_hq_templates_id;
create table hq_templates (
  tpl_id      integer primary key default nextval('gen_hq_templates_id'),
  tpl_name    vc200 not null,
  tpl_plugid  integer,
  tpl_body    text not null default '',
  tpl_active  char(1) not null default 'T'
);

insert into hq_templates (tpl_name, tpl_plugid, tpl_body) values
  ('Придружително писмо', null,
   '<html><head><meta charset="utf-8"><title>{doc_kind} № {doc_idtxt}</title></head><body>'
   '<h2>{doc_kind} № {doc_idtxt} от {doc_dtzav}</h2>'
   '<p>Относно: {doc_about}</p><p>Кореспонденти: {correspondents}</p>'
   '<p>Изготвил: {user}, {today}</p></body></html>');
