-- Indexes of the constatation documents' search: the date range, the lists
-- compared by id, and the checked object in its search form, which the search
-- compares by prefix or part with ilike (a trigram index serves both).
create extension if not exists pg_trgm;

create index constationdocs_datetime on constationdocs (cntd_datetime);
create index constationdocs_type on constationdocs (cntd_type);
create index constationdocs_creator on constationdocs (cntd_creator);
create index constationdocs_checkobj_trgm on constationdocs using gin (udf_aclearstr(cntd_checkobj) gin_trgm_ops);
