-- Violated provisions of a document: one row per article / paragraph / point /
-- section, all of one ordinance (a classifier value of class 108). Acts and
-- constatation documents leave the purpose empty; fine tickets keep their
-- violated ordinance under purpose 1 and the legal basis under purpose 2.
create table docarticles (
    da_id       serial primary key,
    da_docid    integer not null,
    -- a provision without an ordinance cannot be shown again, so none is stored
    da_naredba  integer not null check (da_naredba > 0),
    da_chlen    text,
    da_alinej   text,
    da_tochka   text,
    da_paragraf text,
    da_purpose  integer check (da_purpose in (1, 2))
);

create index docarticles_docid on docarticles (da_docid);
create index docarticles_naredba on docarticles (da_naredba, da_chlen, da_alinej, da_tochka);
