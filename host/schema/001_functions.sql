-- Search form of a text: only letters (Latin, Cyrillic) and digits are kept,
-- then upper-cased; blanks, punctuation and every other sign are dropped.
-- AClearStr in the host's common routines applies the same rule, and the two
-- are checked against each other case by case. Dropping before upper-casing
-- keeps both sides equal for letters whose capital is longer (German sharp s).
create or replace function udf_aclearstr(s text) returns text
language sql immutable parallel safe as $$
  select upper(regexp_replace(coalesce(s, ''), '[^0-9A-Za-z\u0400-\u045F]', '', 'g'))
$$;
