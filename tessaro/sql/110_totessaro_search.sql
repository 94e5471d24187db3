-- The protocol search narrows by the protocol's date and its author.
create index totessaro_protdate on totessaro(tts_protdate);
create index totessaro_author on totessaro(tts_author_id);
