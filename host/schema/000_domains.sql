-- Text of at most 200 characters, as the host's tables declare their names.
create domain vc200 as varchar(200);
