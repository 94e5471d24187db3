-- Indexes of the act search: the date range, the offender's name in its search
-- form, and the document number's search key, which the search compares by
-- prefix or part with ilike (a trigram index serves both).
create extension if not exists pg_trgm;

create index actdoc_datetime on actdoc (actd_datetime);
create index actdoc_type on actdoc (actd_type);
create index actdoc_creator on actdoc (actd_creator);
create index actdoc_corname_trgm on actdoc using gin (udf_aclearstr(actd_corname) gin_trgm_ops);
create index documents_numsrc_trgm on documents using gin (doc_numsrc gin_trgm_ops);
