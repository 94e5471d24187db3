-- The shell's database roles: each is the login of one demonstration
-- employee (resolutors_nom.res_login). They reach every table, sequence and
-- function of the schema, also those that later schema files create.
do $$
declare r text;
begin
  foreach r in array array['tobrix_admin', 'tobrix_clerk', 'tobrix_viewer'] loop
    if not exists (select 1 from pg_roles where rolname = r) then
      execute format('create role %I login', r);
    end if;
    execute format('grant usage on schema public to %I', r);
    execute format('grant all privileges on all tables in schema public to %I', r);
    execute format('grant all privileges on all sequences in schema public to %I', r);
    execute format('grant all privileges on all functions in schema public to %I', r);
    execute format('alter default privileges in schema public grant all on tables to %I', r);
    execute format('alter default privileges in schema public grant all on sequences to %I', r);
    execute format('alter default privileges in schema public grant all on functions to %I', r);
  end loop;
end $$;
