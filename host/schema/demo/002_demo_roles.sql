-- The shell's database roles: each is the login of one demonstration
-- employee (resolutors_nom.res_login). They reach every table, sequence and
-- function of the schema, also those that later schema files create.
do $$
declare r text;
begin
  foreach r in array array['tobrix_admin', 'tobrix_clerk', 'tobrix_viewer'] loop
    -- Roles belong to the whole server: another database made at the same
    -- moment may create the same role between the look and the create.
    if not exists (select 1 from pg_roles where rolname = r) then
      begin
        execute format('create role %I login', r);
      exception when duplicate_object or unique_violation then
        null;
      end;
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
