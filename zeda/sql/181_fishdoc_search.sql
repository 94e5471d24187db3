-- Indexes of the fine-ticket search: the document number is compared in its
-- search form (udf_aclearstr) by prefix or part, which a trigram index
-- serves; the ticket's district next to its date.
create extension if not exists pg_trgm;

create index documents_numsrc_clear_trgm on documents using gin (udf_aclearstr(doc_numsrc) gin_trgm_ops);
create index fishdoc_subdev_date on fishdoc (fd_subdevid, fd_date);
